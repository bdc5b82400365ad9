/*
 * Declares the handler that acts on one key read on the main screen.
 */
#pragma once

#include <string>

void main_key_dispatch(const std::string& key);
