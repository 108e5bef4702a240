// Kept only for driver/ringup_main.cpp, until it includes formats/dir_formats.hpp itself: the type
// table lives among the formats, and nothing in the engine may include this.
#pragma once

#include "formats/dir_formats.hpp"
