// Small number and layout functions shared by the screens. All arguments and
// numeric results are 32-bit floats.
#pragma once

#include <string>

float wrap_range(float v, float a, float b);
float decimal_digit(float n, float place);
std::string number_text(float n);
float round_up(float x);
float text_column_x(float column);
float text_row_y(float row);
