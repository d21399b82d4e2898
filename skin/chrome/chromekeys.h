#pragma once
// What the keyboard does on a skinned window's chrome, as one state machine of plain
// values beside the mouse's (chrome/framegesture.h). The menu bar, the frame and its
// controller feed it the keys they see, with the facts it needs (the bar's items, the
// active item of the open menu), and carry out the action it answers.
//
// The menu bar's keyboard mode, as on any menu bar:
//
//   Normal ──Alt pressed and released alone──► Hot (the first enabled item highlighted)
//   Hot ──Left/Right──► Hot (the next enabled item, round the bar)
//   Hot ──Down/Up/Return/Enter/Space, or an item's access key──► Open (from the keyboard)
//   Hot ──Esc, Alt alone, a mouse press, the window deactivated──► Normal
//   Open ──Left/Right in the menu──► the neighbouring item's menu, once this one is hidden
//   Open ──Esc in a menu opened from the keyboard──► Hot on its item as it hides
//   Open ──hidden otherwise──► Normal
//
// Any key but Alt, pressed while Hot, stays with the bar. Besides, two keys that need no
// state: Alt+Space in any window of the program opens the frame's system menu, and a key
// no control of the window took goes to the main menu's shortcuts while the window is
// active.

#include <Qt>
#include <span>

namespace chrome {

// The menu bar's keyboard and open-menu state.
struct MenuBarKeys {
    int hot = -1;                    // the item highlighted from the keyboard, or -1
    int open = -1;                   // the item whose menu is open, or -1
    bool altPressed = false;         // Alt went down alone and nothing else happened since
    bool openedFromKeyboard = false; // the open menu was opened with a key
    bool returnToBar = false;        // the menu closing goes back to Hot on its item
    int switchTo = -1;               // the item whose menu opens once the open one is hidden
    bool switchFromKeyboard = false; // ... and whether a key asked for it
};

// One item of the bar, as the keys see it.
struct BarItem {
    bool enabled = true;
    bool hasMenu = true;
    int accessKey = 0; // the Qt::Key of its mnemonic, 0 for none
};

enum class KeyInput {
    BarKeyPress,   // a key pressed in the bar's window (before any widget has it)
    BarKeyRelease, // a key released in the bar's window
    MenuKeyPress,  // a key pressed in the open menu
    MousePress,    // a mouse button pressed in the bar's window
    Deactivate,    // the bar's window lost activation
    FocusOut,      // a widget of the bar's window lost the focus
    OpenRequest,   // an item was pressed (with the mouse or its access key) or hovered
    MenuHidden,    // the open menu has hidden
    AppKeyPress,   // a key pressed anywhere in the program (the frame's filter)
    HostKeyPress,  // a key no control of the frame's window took
};

struct KeyEvent {
    KeyInput input;
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool autoRepeat = false;
    bool menuShown = false;        // the bar has a menu on screen now
    bool activeHasSubMenu = false; // MenuKeyPress: the open menu's selected item has one
    int index = -1;                // OpenRequest: the item
    bool fromKeyboard = false;     // OpenRequest: asked for by a key
    bool shortcutsLive = false;    // HostKeyPress: the window is active and has a menu
};

enum class KeyAction {
    None,           // nothing beyond the new state (a changed `hot` repaints the bar)
    PopUp,          // show the menu of `index`; from the keyboard (`fromKeyboard`) with its
                    // first item selected
    CloseMenu,      // hide the open menu; MenuHidden then opens the one of `switchTo`
    PopUpLater,     // show the menu of `index` once the closing one has finished hiding
    OpenSystemMenu, // the frame's system menu, below its title bar
    RunShortcut,    // the main menu runs the item bound to the key, if any; the key is
                    // kept when it was one
};

struct KeyStep {
    MenuBarKeys state;
    KeyAction action = KeyAction::None;
    int index = -1;
    bool fromKeyboard = false;
    bool swallow = false; // the key stays with the chrome (no widget gets it)
};

KeyStep NextKeyStep(const MenuBarKeys& state, const KeyEvent& event,
                    std::span<const BarItem> items);

// The next enabled item from `from` in direction `step` (+1, -1), round the bar; -1 when
// no item is enabled.
int NextEnabledItem(std::span<const BarItem> items, int from, int step);

} // namespace chrome
