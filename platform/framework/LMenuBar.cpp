/*
 * Builds one set of Qt menus from the menu resources and shows those same menus in the menu bar of
 * each window frame it is installed in. An action carries its command as data; its state comes
 * from LCommander::ProcessCommandStatus and is refreshed when its menu opens, its shortcut is
 * pressed or its command is chosen. A choice goes through ChooseCommand to
 * LCommander::ProcessCommand. Handlers run inside UEventLoopGuard, whose depth also tells whether
 * a new choice may start.
 */
#include "framework/LMenuBar.h"

#include "events/MenuBar.h"
#include "events/UEventQueue.h"
#include "framework/LCommander.h"
#include "framework/LLayoutData.h"
#include "framework/LWindow.h"
#include "framework/LWindowFrame.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"
#include "resources/Resources.h"
#include "toolbox/LException.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// The bar constructed last, not owned; the visibility hook and GetCurrentMenuBar go through it.
LMenuBar* sCurrent = nullptr;

std::vector<LMenu> ReadMenuBar(ResIDT mbarID)
{
    Handle h = GetResource('MBAR', mbarID);
    if (h == nullptr)
        Throw_(resNotFound, "menu bar " + std::to_string(mbarID) + " is missing");
    const LLayoutData bar = LLayoutData::Parse(
        std::string_view(reinterpret_cast<const char*>(h->bytes.data()), h->bytes.size()));
    std::vector<LMenu> menus;
    // Each LMenu reads its own resource and throws when that is missing, so one bad ID fails the
    // whole bar.
    for (SInt32 id : bar.GetInts("menus"))
        menus.emplace_back(static_cast<ResIDT>(id));
    return menus;
}

CommandT CommandOf(const QAction* action)
{
    return static_cast<CommandT>(action->data().toLongLong());
}

} // namespace

// Qt offers every key press as a possible shortcut override before it matches shortcuts: the
// moment to ask the command chain whether the item of that key is enabled now.
class LMenuBarKeyFilter : public QObject {
public:
    explicit LMenuBarKeyFilter(LMenuBar* bar) : mBar(bar) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride && UEventLoopGuard::Depth() == 0)
            mBar->UpdateShortcutOf(static_cast<const QKeyEvent&>(*event));
        // False lets Qt go on to match the shortcut; the filter refreshes the item but does not
        // consume the key.
        return false;
    }

private:
    LMenuBar* mBar;
};

LMenuBar::LMenuBar(ResIDT mbarID) : LMenuBar(ReadMenuBar(mbarID)) {}

LMenuBar::LMenuBar(std::vector<LMenu> menus) : mMenus(std::move(menus))
{
    Build();
    if (qApp != nullptr) {
        mKeyFilter = std::make_unique<LMenuBarKeyFilter>(this);
        qApp->installEventFilter(mKeyFilter.get());
    }
    sCurrent = this;
    // Frames that already exist get the menus here, so Build must have filled mQtMenus before.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<LWindowFrame*>(top))
            InstallIn(frame);
    SetMenuBarVisibilityHook([](bool visible) {
        if (sCurrent != nullptr)
            sCurrent->SetVisible(visible);
    });
}

LMenuBar::~LMenuBar()
{
    if (mKeyFilter != nullptr && qApp != nullptr)
        qApp->removeEventFilter(mKeyFilter.get());
    // A bar made later has replaced sCurrent and the hook; both are then left to it.
    if (sCurrent == this) {
        sCurrent = nullptr;
        SetMenuBarVisibilityHook(nullptr);
    }
}

LMenuBar* LMenuBar::GetCurrentMenuBar() { return sCurrent; }

void LMenuBar::Build()
{
    for (const LMenu& menu : mMenus) {
        auto qmenu = std::make_unique<QMenu>(UQt::ToQString(menu.GetTitle()));
        for (SInt16 i = 1; i <= menu.CountItems(); ++i) {
            const LMenu::Item& item = menu.GetItem(i);
            if (item.separator) {
                qmenu->addSeparator();
                continue;
            }
            QAction* action = qmenu->addAction(UQt::ToQString(item.text));
            action->setData(QVariant::fromValue<qint64>(item.command));
            action->setEnabled(item.enabled);
            if (!item.key.empty()) {
                // A key "n" gives Ctrl+N, or Shift+Ctrl+N with shift; on macOS Qt takes Ctrl as
                // the Command key.
                QString key = QStringLiteral("Ctrl+") + UQt::ToQString(item.key).toUpper();
                if (item.shift)
                    key = QStringLiteral("Shift+") + key;
                action->setShortcut(QKeySequence(key));
                action->setShortcutContext(Qt::ApplicationShortcut);
            }
            const CommandT command = item.command;
            QObject::connect(action, &QAction::triggered, [this, command] {
                // A choice made while a guarded handler is still running is dropped, not kept for
                // later.
                if (UEventLoopGuard::Depth() != 0)
                    return;
                // The key or click that chose the item was the menu's: a dialog that the
                // command opens must not take it from the toolbox queue as its own.
                UEventQueue::Flush(mDownMask | mUpMask | keyDownMask | autoKeyMask, 0);
                UEventLoopGuard::Run([this, command] { ChooseCommand(command); });
            });
        }
        // This pointer stays valid after the move into mQtMenus, which passes on ownership but
        // leaves the QMenu where it is.
        QMenu* raw = qmenu.get();
        QObject::connect(raw, &QMenu::aboutToShow, [this, raw] {
            UEventLoopGuard::Run([this, raw] { UpdateMenu(raw); });
        });
        mQtMenus.push_back(std::move(qmenu));
    }
}

void LMenuBar::UpdateAction(QAction* action)
{
    Boolean enabled = false;
    Boolean usesMark = false;
    UInt16 mark = 0x20;
    Str255 name;
    LCommander::ProcessCommandStatus(CommandOf(action), enabled, usesMark, mark, name);
    action->setEnabled(enabled);
    action->setCheckable(usesMark);
    // A mark of 0x20 or 0 leaves the item checkable but unchecked.
    action->setChecked(usesMark && mark != 0x20 && mark != 0);
    if (!name.IsEmpty())
        action->setText(UQt::ToQString(name.ToString()));
}

void LMenuBar::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            UpdateAction(action);
}

void LMenuBar::UpdateShortcutOf(const QKeyEvent& key)
{
    if (key.key() == 0 || key.key() == Qt::Key_unknown)
        return;
    // Without the keypad flag, a digit pressed on the numeric pad equals the same digit in a
    // shortcut, such as Ctrl+1.
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const auto& menu : mQtMenus)
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && !action->shortcut().isEmpty()
                && action->shortcut() == pressed)
                UEventLoopGuard::Run([action] { UpdateAction(action); });
}

void LMenuBar::UpdateMenus()
{
    for (const auto& menu : mQtMenus)
        UpdateMenu(menu.get());
    LCommander::SetUpdateCommandStatus(false);
}

// When several items share a command, the first in menu order is found, and FindItemState and
// ChooseCommand work on that one.
QAction* LMenuBar::FindAction(CommandT command) const
{
    for (const auto& menu : mQtMenus)
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && CommandOf(action) == command)
                return action;
    return nullptr;
}

// Reports the state as last refreshed, without asking the command chain. For an unknown command
// the output arguments stay untouched.
bool LMenuBar::FindItemState(CommandT command, bool& enabled, bool& checked,
                             std::string& text) const
{
    const QAction* action = FindAction(command);
    if (action == nullptr)
        return false;
    enabled = action->isEnabled();
    checked = action->isChecked();
    text = UQt::ToStd(action->text());
    return true;
}

bool LMenuBar::ChooseCommand(CommandT command)
{
    QAction* action = FindAction(command);
    if (action == nullptr)
        return false;
    // The enabled state may be out of date, so the menu holding the action is refreshed before the
    // test below. The result true means that the command was passed on, not that something handled
    // it.
    for (const auto& menu : mQtMenus)
        if (menu->actions().contains(action))
            UpdateMenu(menu.get());
    if (!action->isEnabled())
        return false;
    LCommander::ProcessCommand(command);
    return true;
}

void LMenuBar::InstallIn(LWindowFrame* frame)
{
    // Filling, showing or hiding the menu bar can change the room left for the content, so the
    // content bounds are noted first and set again at the end.
    Rect content;
    frame->GetWindow()->GetGlobalBounds(content);
    QMenuBar* bar = frame->menuBar();
    // Cleared first, so installing twice does not list the menus twice. The QMenu objects stay
    // owned by mQtMenus; addMenu does not take them over.
    bar->clear();
    for (const auto& menu : mQtMenus)
        bar->addMenu(menu.get());
    bar->setVisible(mVisible);
    frame->GetWindow()->DoSetBounds(content);
}

void LMenuBar::SetVisible(bool visible)
{
    // Stored as well as applied, so that InstallIn gives the same visibility to a frame installed
    // later.
    mVisible = visible;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<LWindowFrame*>(top))
            frame->menuBar()->setVisible(visible);
}
