// Files dragged onto the window: a texture or listing onto the window loads
// it, a picture onto the Picture page imports it.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zirvane::ui {

// Lets `target` take files dropped onto it: `open` gets the path of a single
// dropped local file that `wanted` accepts. Any other drop goes on to the
// target's parents, so a page can take pictures and the window textures.
void AcceptFileDrops(QWidget* target, std::function<bool(const QString&)> wanted,
                     std::function<void(const QString&)> open);

// Whether a path names a texture file (.pxw) or a listing (.pxt), in either letter case.
bool IsTextureFileName(const QString& path);
bool IsListingFileName(const QString& path);

}  // namespace zirvane::ui
