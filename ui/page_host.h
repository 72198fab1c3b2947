// What the operation pages need of the window that holds them. The page kit
// and every page reach the window only through this, so none of them depends
// on the window's own header; TForm1 is the one host.
#pragma once

#include <QColor>

#include <optional>

#include "engine/core/engine.h"

namespace zirvane::ui {

class Dialogs;

class PageHost {
public:
    virtual ~PageHost() = default;

    virtual Engine& engine() = 0;
    // Every dialog and message box a page opens.
    virtual Dialogs& dialogs() = 0;
    // A load or undo is replaying (and letting events run): every action that
    // writes the list or the layers must stay out.
    virtual bool replaying() const = 0;
    // Whether an operation with this opcode may be applied now: false during a
    // replay (silently) and when the list is full (after its "Error" message).
    virtual bool mayApply(Opcode opcode) = 0;
    // An operation the host allowed has run and appended its record (or, when
    // its values turned it away, nothing): the change is the host's to keep.
    virtual void applied() = 0;
    // ColorDialog1, shared by the pages that choose colours: it opens at the
    // colour last chosen (black at first) and keeps a new choice. Nothing
    // when cancelled, and then the kept colour stays.
    virtual std::optional<QColor> chooseColour() = 0;
};

}  // namespace zirvane::ui
