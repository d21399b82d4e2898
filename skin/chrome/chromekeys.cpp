#include "chrome/chromekeys.h"

namespace chrome {

namespace {

bool Openable(std::span<const BarItem> items, int index) {
    return index >= 0 && index < int(items.size()) && items[std::size_t(index)].enabled &&
           items[std::size_t(index)].hasMenu;
}

// An item's menu asked for: shown now, or after the open one has hidden (one menu at a
// time). Asking for the menu that is open, or one that cannot open, changes nothing.
KeyStep Open(MenuBarKeys state, const KeyEvent& event, std::span<const BarItem> items, int index,
             bool fromKeyboard) {
    KeyStep step{state};
    if (!Openable(items, index))
        return step;
    if (event.menuShown) {
        if (index == state.open)
            return step;
        step.state.switchTo = index;
        step.state.switchFromKeyboard = fromKeyboard;
        step.action = KeyAction::CloseMenu;
        return step;
    }
    step.state.hot = -1;
    step.state.open = index;
    step.state.returnToBar = false;
    step.state.openedFromKeyboard = fromKeyboard;
    step.action = KeyAction::PopUp;
    step.index = index;
    step.fromKeyboard = fromKeyboard;
    return step;
}

// A key in keyboard mode: the bar has every key until it is left.
KeyStep BarKey(const MenuBarKeys& state, const KeyEvent& event, std::span<const BarItem> items) {
    KeyStep step{state};
    switch (event.key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        step.state.hot = NextEnabledItem(items, state.hot, event.key == Qt::Key_Right ? 1 : -1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        step = Open(state, event, items, state.hot, true);
        break;
    case Qt::Key_Escape:
        step.state.hot = -1;
        break;
    case Qt::Key_Alt:
        step.state.altPressed = true;
        break;
    default:
        // An access key without Alt opens its item.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].accessKey != 0 && items[i].accessKey == event.key && items[i].enabled) {
                step = Open(state, event, items, int(i), true);
                break;
            }
        }
        break;
    }
    step.swallow = true;
    return step;
}

KeyStep MenuKey(const MenuBarKeys& state, const KeyEvent& event, std::span<const BarItem> items) {
    switch (event.key) {
    case Qt::Key_Right:
        // Into a sub-menu first, when the selected item has one.
        if (event.activeHasSubMenu)
            return KeyStep{state};
        [[fallthrough]];
    case Qt::Key_Left: {
        KeyStep step =
            Open(state, event, items,
                 NextEnabledItem(items, state.open, event.key == Qt::Key_Right ? 1 : -1), true);
        step.swallow = true;
        return step;
    }
    case Qt::Key_Escape: {
        // A menu opened from the keyboard goes back to the bar, with its item highlighted,
        // as it closes; one opened with the mouse simply closes.
        KeyStep step{state};
        step.state.returnToBar = state.openedFromKeyboard;
        return step;
    }
    default:
        return KeyStep{state};
    }
}

KeyStep Hidden(const MenuBarKeys& state) {
    KeyStep step{state};
    step.state.open = -1;
    if (state.switchTo >= 0) {
        step.action = KeyAction::PopUpLater;
        step.index = state.switchTo;
        step.fromKeyboard = state.switchFromKeyboard;
        step.state.switchTo = -1;
    } else if (state.returnToBar) {
        step.state.returnToBar = false;
        step.state.hot = state.open;
    }
    return step;
}

} // namespace

int NextEnabledItem(std::span<const BarItem> items, int from, int step) {
    const int count = int(items.size());
    for (int i = 1; i <= count; ++i) {
        const int index = ((from + step * i) % count + count) % count;
        if (items[std::size_t(index)].enabled)
            return index;
    }
    return -1;
}

KeyStep NextKeyStep(const MenuBarKeys& state, const KeyEvent& event,
                    std::span<const BarItem> items) {
    KeyStep step{state};
    switch (event.input) {
    case KeyInput::BarKeyPress:
        if (state.hot >= 0)
            return BarKey(state, event, items);
        step.state.altPressed =
            event.key == Qt::Key_Alt && (event.modifiers & ~Qt::AltModifier) == 0;
        return step;
    case KeyInput::BarKeyRelease:
        if (event.key != Qt::Key_Alt || !state.altPressed || event.autoRepeat)
            return step;
        // Alt alone: into the bar, or out of it again.
        step.state.altPressed = false;
        if (state.hot >= 0)
            step.state.hot = -1;
        else if (!event.menuShown)
            step.state.hot = NextEnabledItem(items, -1, 1);
        step.swallow = true;
        return step;
    case KeyInput::MenuKeyPress:
        return MenuKey(state, event, items);
    case KeyInput::MousePress:
    case KeyInput::Deactivate:
        step.state.altPressed = false;
        step.state.hot = -1;
        return step;
    case KeyInput::FocusOut:
        step.state.altPressed = false;
        return step;
    case KeyInput::OpenRequest:
        return Open(state, event, items, event.index, event.fromKeyboard);
    case KeyInput::MenuHidden:
        return Hidden(state);
    case KeyInput::AppKeyPress:
        // Alt+Space, not with Control: the system menu.
        if (event.key == Qt::Key_Space && (event.modifiers & Qt::AltModifier) &&
            !(event.modifiers & Qt::ControlModifier)) {
            step.action = KeyAction::OpenSystemMenu;
            step.swallow = true;
        }
        return step;
    case KeyInput::HostKeyPress:
        if (event.shortcutsLive)
            step.action = KeyAction::RunShortcut;
        return step;
    }
    return step;
}

} // namespace chrome
