#pragma once

// EXP that one use earns the current character: exp_per_use plus ring bonus.
float current_use_exp();
// Rewrites the current character's last_turn_counts from last_turn_buttons.
void count_turn_categories();
