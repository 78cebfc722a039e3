// The characters that a name is never printed with as they are, wherever it
// is printed: a terminal acts on them or shows them as nothing, so that the
// name printed would act, or read, as something other than it is.
#pragma once

#include <string>

namespace recpeek {

// C0 and C1 controls and DEL, which a terminal acts on; and the invisible
// format characters, which change how the text around them reads: the
// bidirectional embeddings, overrides, isolates and marks (U+202A-U+202E,
// U+2066-U+2069, U+200E, U+200F, U+061C), the zero-width ones (U+200B-
// U+200D, U+2060-U+2064, U+FEFF), the line and paragraph separators, the
// soft hyphen, and the other characters of Unicode's format category
// that show as nothing (deprecated format controls, interlinear
// annotation, musical format marks, tags).
bool escaped_in_names(char32_t code);

// Appends `byte` as it is written escaped: a backslash and three octal
// digits, the form that C, printf and the shells all read.
void append_octal_escape(std::string& text, char byte);

}  // namespace recpeek
