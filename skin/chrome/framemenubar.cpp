#include "chrome/framemenubar.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QTimer>

#include "chrome/framemenubarbutton.h"
#include "chrome/tsuimainmenu.h"
#include "look/looktraits.h"
#include "look/systemcolors.h"

FrameMenuBar::FrameMenuBar(QWidget* frame) : QToolBar(frame) {
    setObjectName(QStringLiteral("MenuBar"));
    setMovable(false);
    setFloatable(false);
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(barHeight_);
    qApp->installEventFilter(this);
}

FrameMenuBar::~FrameMenuBar() {
    qApp->removeEventFilter(this);
    if (openMenu_)
        openMenu_->removeEventFilter(this);
}

void FrameMenuBar::setMenu(TsuiMainMenu* menu) {
    if (menu == menu_)
        return;
    if (menu_)
        disconnect(menu_, nullptr, this, nullptr);
    menu_ = menu;
    if (menu_) {
        connect(menu_, &TsuiMainMenu::ItemsChanged, this, &FrameMenuBar::RebuildMenuBar);
        connect(menu_, &TsuiMainMenu::ItemChanged, this, &FrameMenuBar::RefreshMenuBar);
        connect(menu_, &TsuiMainMenu::LookChanged, this, &FrameMenuBar::ApplyMenuBarFont);
        connect(menu_, &QObject::destroyed, this, &FrameMenuBar::RebuildMenuBar);
    }
    ApplyMenuBarFont();
    RebuildMenuBar();
}

void FrameMenuBar::RebuildMenuBar() {
    if (openMenu_)
        openMenu_->close();
    qDeleteAll(buttons_);
    buttons_.clear();
    keys_.hot = -1;
    if (menu_) {
        for (QAction* item : menu_->actions()) {
            auto* button = new FrameMenuBarButton(item, this);
            button->setFont(font());
            const int index = int(buttons_.size());
            connect(button, &QAbstractButton::pressed, this, [this, index] {
                // A press of the mouse, or the access key (which presses the button too).
                OpenMenu(index, QGuiApplication::mouseButtons() == Qt::NoButton);
            });
            buttons_.append(button);
            button->show();
        }
    }
    layoutButtons();
    update();
}

void FrameMenuBar::RefreshMenuBar() {
    for (FrameMenuBarButton* button : std::as_const(buttons_))
        button->Refresh();
    layoutButtons();
}

void FrameMenuBar::ApplyMenuBarFont() {
    if (menu_) {
        setFont(menu_->ItemFont());
        for (FrameMenuBarButton* button : std::as_const(buttons_))
            button->setFont(font());
        layoutButtons();
    }
    update();
    for (FrameMenuBarButton* button : std::as_const(buttons_))
        button->update();
}

void FrameMenuBar::setBarColor(const QColor& color) {
    barColor_ = color;
    update();
}

void FrameMenuBar::setBarHeight(int height) {
    barHeight_ = qMax(0, height);
    setFixedHeight(barHeight_);
    layoutButtons();
}

void FrameMenuBar::layoutButtons() {
    // Left to right in menu order, each as wide as its caption wants.
    int x = 0;
    for (FrameMenuBarButton* button : std::as_const(buttons_)) {
        const QSize size = button->sizeHint();
        button->setGeometry(x, 0, size.width(), barHeight_);
        x += size.width();
    }
}

MenuBarButtonFace FrameMenuBar::ButtonFace(const FrameMenuBarButton* button) const {
    MenuBarButtonFace face;
    const int index = int(buttons_.indexOf(const_cast<FrameMenuBarButton*>(button)));
    face.caption = button->text();
    face.enabled = button->isEnabled();
    face.hot = index == keys_.hot || (keys_.open < 0 && button->underMouse());
    face.selected = index == keys_.open || button->isDown();
    face.font = button->font();
    face.fontColor = SystemColorValue(SystemColor::WindowText);
    if (menu_) {
        const SkinLook& look = menu_->look();
        face.textured = menu_->look().traits().texturedMenus;
        face.selectTexture = menu_->ItemLook().selectTexture;
        face.selectedBorderColor = look.color(SkinColor::MenuSelectedBorder);
        face.selectedColor = look.color(SkinColor::MenuSelectedBackground);
        face.selectedFontColor = look.color(SkinColor::MenuSelectedFont);
        if (!menu_->UseSystemFont())
            face.fontColor = menu_->FontColor();
    }
    return face;
}

void FrameMenuBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool textured = menu_ && menu_->look().traits().texturedMenus;
    PaintMenuBar(painter, rect(), textured ? menu_->ItemLook().barTexture : QImage(), barColor_);
}

void FrameMenuBar::resizeEvent(QResizeEvent* event) {
    QToolBar::resizeEvent(event);
    layoutButtons();
}

int FrameMenuBar::buttonAt(QPoint globalPos) const {
    for (int i = 0; i < buttons_.size(); ++i) {
        const FrameMenuBarButton* button = buttons_[i];
        if (button->isVisible() && button->rect().contains(button->mapFromGlobal(globalPos)))
            return i;
    }
    return -1;
}

std::vector<chrome::BarItem> FrameMenuBar::items() const {
    std::vector<chrome::BarItem> items;
    items.reserve(std::size_t(buttons_.size()));
    for (const FrameMenuBarButton* button : buttons_) {
        const QAction* item = button->Item();
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        items.push_back({button->isEnabled(), item && item->menu(),
                         mnemonic.isEmpty() ? 0 : int(mnemonic[0].key())});
    }
    return items;
}

bool FrameMenuBar::Step(chrome::KeyEvent event) {
    event.menuShown = !openMenu_.isNull();
    const std::vector<chrome::BarItem> bar = items();
    const chrome::KeyStep step = chrome::NextKeyStep(keys_, event, bar);
    const int hotBefore = keys_.hot;
    keys_ = step.state;
    switch (step.action) {
    case chrome::KeyAction::PopUp:
        PopUp(step.index, step.fromKeyboard);
        break;
    case chrome::KeyAction::CloseMenu:
        openMenu_->close();
        break;
    case chrome::KeyAction::PopUpLater: {
        const int next = step.index;
        const bool keyboard = step.fromKeyboard;
        // After the closing menu has finished hiding.
        QTimer::singleShot(0, this, [this, next, keyboard] { OpenMenu(next, keyboard); });
        break;
    }
    case chrome::KeyAction::None:
    case chrome::KeyAction::OpenSystemMenu:
    case chrome::KeyAction::RunShortcut:
        break;
    }
    if (keys_.hot != hotBefore) {
        for (FrameMenuBarButton* button : std::as_const(buttons_))
            button->update();
    }
    return step.swallow;
}

void FrameMenuBar::OpenMenu(int index, bool fromKeyboard) {
    chrome::KeyEvent request{chrome::KeyInput::OpenRequest};
    request.index = index;
    request.fromKeyboard = fromKeyboard;
    Step(request);
}

void FrameMenuBar::PopUp(int index, bool fromKeyboard) {
    FrameMenuBarButton* button = buttons_[index];
    QMenu* menu = button->Item()->menu();
    openMenu_ = menu;
    menu->installEventFilter(this);
    // A click on the same button closes the menu without opening it again.
    menu->setNoReplayFor(button);
    connect(menu, &QMenu::aboutToHide, this, &FrameMenuBar::menuHidden, Qt::UniqueConnection);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    if (fromKeyboard) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->isEnabled() && action->isVisible()) {
                menu->setActiveAction(action);
                break;
            }
        }
    }
    for (FrameMenuBarButton* b : std::as_const(buttons_))
        b->update();
}

void FrameMenuBar::menuHidden() {
    QMenu* menu = openMenu_;
    if (menu) {
        menu->removeEventFilter(this);
        disconnect(menu, &QMenu::aboutToHide, this, &FrameMenuBar::menuHidden);
    }
    openMenu_ = nullptr;
    // The pointer's enter and leave went to the menu while it was open: a button shows
    // hover again only when the pointer really is over it now.
    const QPoint pointer = QCursor::pos();
    for (FrameMenuBarButton* button : std::as_const(buttons_)) {
        button->setDown(false);
        if (!button->rect().contains(button->mapFromGlobal(pointer)))
            button->setAttribute(Qt::WA_UnderMouse, false);
        button->update();
    }
    Step(chrome::KeyEvent{chrome::KeyInput::MenuHidden});
}

bool FrameMenuBar::inThisWindow(const QObject* object) const {
    const auto* widget = qobject_cast<const QWidget*>(object);
    return widget && widget->window() == window() && isVisible();
}

namespace {
chrome::KeyEvent KeyEventOf(chrome::KeyInput input, const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    chrome::KeyEvent keyEvent{input};
    keyEvent.key = key->key();
    keyEvent.modifiers = key->modifiers();
    keyEvent.autoRepeat = key->isAutoRepeat();
    return keyEvent;
}
} // namespace

bool FrameMenuBar::eventFilter(QObject* watched, QEvent* event) {
    using chrome::KeyInput;
    const QEvent::Type type = event->type();
    if (openMenu_ && watched == openMenu_) {
        if (type == QEvent::KeyPress) {
            chrome::KeyEvent key = KeyEventOf(KeyInput::MenuKeyPress, event);
            const QAction* active = openMenu_->activeAction();
            key.activeHasSubMenu = active && active->menu();
            return Step(key);
        }
        if (type == QEvent::MouseMove) {
            // Moving onto another button while a menu is open opens that button's menu.
            const int over = buttonAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            if (over >= 0 && over != keys_.open && buttons_[over]->isEnabled())
                OpenMenu(over, false);
        }
        return false;
    }
    if (buttons_.isEmpty())
        return false;
    KeyInput input;
    switch (type) {
    case QEvent::KeyPress:
        input = KeyInput::BarKeyPress;
        break;
    case QEvent::KeyRelease:
        input = KeyInput::BarKeyRelease;
        break;
    case QEvent::MouseButtonPress:
        input = KeyInput::MousePress;
        break;
    case QEvent::WindowDeactivate:
        input = KeyInput::Deactivate;
        break;
    case QEvent::FocusOut:
        input = KeyInput::FocusOut;
        break;
    default:
        return false;
    }
    if (!inThisWindow(watched))
        return false;
    const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
    // Only keys are kept; the mouse and the focus go on as they came.
    const bool swallow = Step(key ? KeyEventOf(input, event) : chrome::KeyEvent{input});
    return key && swallow;
}
