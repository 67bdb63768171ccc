/*
 * Gives GoogleTest a PrintTo for four element types, found by argument-dependent lookup because
 * the overloads share the elements' namespace, so a failed comparison shows toString() text
 * instead of raw bytes.
 */
#pragma once

#include "linkifiers/link_element.h"

#include <ostream>

// Readable failure messages for element comparisons.
namespace oravel {

inline void PrintTo(const TextElement& element, std::ostream* out) { *out << element.toString().toStdString(); }
inline void PrintTo(const UrlElement& element, std::ostream* out) { *out << element.toString().toStdString(); }
inline void PrintTo(const UserTagElement& element, std::ostream* out) { *out << element.toString().toStdString(); }
inline void PrintTo(const CoordinateElement& element, std::ostream* out) { *out << element.toString().toStdString(); }

}  // namespace oravel
