// What the program sets up on its application before it makes any window: the
// icon every window carries and the desktop file the desktop matches it to.
// No display name: Qt would append it to every window's title ("Zirvane 2.0 —
// …"); the task-bar text is the main window's icon name instead.
#pragma once

namespace zirvane::ui {

void ConfigureApplication();

}  // namespace zirvane::ui
