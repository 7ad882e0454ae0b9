// quillane: hands the process to the application main function with its delegate.
#include "app_delegate.h"

int main() {
    static quillane::AppDelegate delegate;
    return cocoa::applicationMain(delegate);
}
