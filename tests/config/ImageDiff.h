#pragma once

#include <string>

class VigilMemClass;

// The fields in which two images differ, named as the properties are ("ScribTexte(12)",
// "MiroirModule(3,5,*)"), at most `limit` of them; empty when the images hold the same bytes.
std::string ImageDiff(const VigilMemClass& expected, const VigilMemClass& actual, int limit = 8);
