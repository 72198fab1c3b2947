// The texture as a document: the file it came from or was last saved to, the
// name the window shows for it, and its file's bytes as they were last loaded,
// saved or reset, which tell whether it has changes that are not saved. One
// value, so that it can be kept and put back as a whole.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace zirvane::ui {

struct Document {
    // Where Save writes without asking; empty when the texture has no file of
    // its own (a new texture, an example, a listing built in memory).
    QString file;
    // What the window shows; empty for a new texture.
    QString name;
    // The texture file's bytes when it was last loaded, saved or reset;
    // nothing for a texture restored after a crash, which counts as changed
    // until it is saved.
    std::optional<std::vector<std::uint8_t>> savedBytes;

    // The texture's current file bytes differ from the saved ones.
    bool modified(const std::vector<std::uint8_t>& textureBytes) const
    {
        return !savedBytes || *savedBytes != textureBytes;
    }
    // The name as shown: "New texture" when it has none.
    QString shownName() const { return name.isEmpty() ? QStringLiteral("New texture") : name; }
};

}  // namespace zirvane::ui
