/*
 * Resets all progress only after two Y/N prompts, and matches typed keys one at a time.
 */
#pragma once

#include <string>

void reset_progress();
void match_typed_sequence(const std::string& key);
