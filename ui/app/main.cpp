// Quandrel: a message-digest calculator in one dialog window.
#include "application.h"
#include "ui/framework/win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ui::Application application;
    return application.Run(ui::CommandLineArguments());
}
