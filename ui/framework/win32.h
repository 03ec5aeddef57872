// The one place that includes the Windows headers for the user interface, with
// the settings every unit needs: no min/max macros, OEM bitmaps. Calls name
// their character set (the W functions for anything a user may type).
#ifndef QUANDREL_UI_WIN32_H
#define QUANDREL_UI_WIN32_H

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef OEMRESOURCE
#define OEMRESOURCE
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#endif
