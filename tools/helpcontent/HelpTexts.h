#pragma once

#include <string>

// The help sources' texts (UTF-8, line ends LF) as help\ stores them: Shift_JIS (code page 932)
// with CR LF line ends; the assistant's own text files also inverted byte by byte.
namespace HelpTexts {

// 1 with the text in code page 932, or 0 with the line that has no such form.
int ToShiftJis(const std::string& utf8, std::string* sjis, int* badLine);
// Every line end (LF, or CR LF) as CR LF.
std::string WithCrLf(const std::string& text);
std::string Inverted(std::string text);

}  // namespace HelpTexts
