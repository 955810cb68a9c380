// SPDX-License-Identifier: MIT
#pragma once
// File names between the system's bytes and UTF-16 text for the windows, without a loss: the
// system allows any bytes but '/' and NUL in a name, and a name that is not valid UTF-8 must
// still open and save. Valid UTF-8 reads as its characters; each byte of an invalid sequence
// reads as the lone surrogate U+DC80..U+DCFF, which turns back into that byte. Shown, such a
// byte is a replacement mark; the name still reaches the file.

#include <string>
#include <string_view>

std::u16string FileNameToText(std::string_view bytes);
// Lone surrogates other than the escaped bytes have no bytes of their own: U+FFFD's.
std::string FileNameFromText(std::u16string_view text);
