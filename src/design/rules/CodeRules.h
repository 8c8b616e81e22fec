#pragma once

#include <QString>

// The e-mail codes the service sends have six characters. Fields that take such a code count
// characters as a person does (extended grapheme clusters, not code units), untrimmed, and
// accept any characters: the service decides what a valid code is.
namespace CodeRules {

qsizetype characterCount(const QString& text);

// Exactly six characters as typed; digits are not required.
bool isCodeReady(const QString& code);

inline constexpr qsizetype codeLength = 6;

} // namespace CodeRules
