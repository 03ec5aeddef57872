// Text between the window's UTF-16 and the program's strings. Strings in the
// user interface hold UTF-8; typed texts and keys are digested as the bytes
// they have in the ANSI code page, as they always were.
#ifndef QUANDREL_UI_UNICODE_TEXT_H
#define QUANDREL_UI_UNICODE_TEXT_H

#include "engine/files/text_encoding.h"

namespace ui {

using engine::AnsiFromUtf8;
using engine::Utf8FromWide;
using engine::WideFromUtf8;
using engine::WideLength;

}  // namespace ui

#endif
