#pragma once
// The Windows-1251 boundary: Unicode text from the controls and the terminal becomes the
// single-byte text the core works on, and back. Qt's ICU codec does the conversion; a
// character that Windows-1251 cannot hold becomes "?".

#include <QString>

#include <string>
#include <string_view>

std::string ToCp1251(const QString& text);
QString FromCp1251(std::string_view bytes);
