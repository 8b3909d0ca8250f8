/*
 * Maps class IDs to the factories that build panes and attachments from layout data. Panes and
 * attachments have separate process-wide maps, and the one-argument RegisterClass template picks
 * the map from the base class of its type. Registration has to come before creation, because the
 * Create calls only look an ID up and return nullptr when it is not there.
 * RegisterFrameworkClasses enters the framework's own classes in the same way as a program enters
 * its own.
 */
#include "framework/URegistrar.h"

#include "framework/LActiveScroller.h"
#include "framework/LAttachment.h"
#include "framework/LBevelButton.h"
#include "framework/LChasingArrows.h"
#include "framework/LCheckBox.h"
#include "framework/LCheckBoxGroupBox.h"
#include "framework/LClock.h"
#include "framework/LCmdBevelButton.h"
#include "framework/LDialogBox.h"
#include "framework/LDisclosureTriangle.h"
#include "framework/LEditText.h"
#include "framework/LGAColorSwatchControl.h"
#include "framework/LGAFocusBorder.h"
#include "framework/LIconControl.h"
#include "framework/LImageWell.h"
#include "framework/LLittleArrows.h"
#include "framework/LMultiPanelView.h"
#include "framework/LOffscreenView.h"
#include "framework/LPicture.h"
#include "framework/LPictureControl.h"
#include "framework/LPlaceHolder.h"
#include "framework/LPlacard.h"
#include "framework/LPopupButton.h"
#include "framework/LPopupGroupBox.h"
#include "framework/LProgressBar.h"
#include "framework/LPushButton.h"
#include "framework/LRadioButton.h"
#include "framework/LRadioGroupView.h"
#include "framework/LScrollBar.h"
#include "framework/LScrollerView.h"
#include "framework/LSeparatorLine.h"
#include "framework/LSlider.h"
#include "framework/LStaticText.h"
#include "framework/LTabGroup.h"
#include "framework/LTabsControl.h"
#include "framework/LTextGroupBox.h"
#include "framework/LWindowHeader.h"
#include "framework/LWindowThemeAttachment.h"

#include <map>

namespace {

// Built on first use, so a registration made during static initialization already finds the map
// ready. The same holds for Attachments.
std::map<ClassIDT, URegistrar::PaneFactory>& Panes()
{
    static std::map<ClassIDT, URegistrar::PaneFactory> map;
    return map;
}

std::map<ClassIDT, URegistrar::AttachmentFactory>& Attachments()
{
    static std::map<ClassIDT, URegistrar::AttachmentFactory> map;
    return map;
}

} // namespace

// A second registration under an ID replaces the first. A class registered after
// RegisterFrameworkClasses under a framework ID therefore takes over from the framework's class;
// registered before, it is itself replaced.
void URegistrar::RegisterClass(ClassIDT id, PaneFactory factory)
{
    Panes()[id] = std::move(factory);
}

void URegistrar::RegisterAttachment(ClassIDT id, AttachmentFactory factory)
{
    // The maps are independent, so one ID can stand for a pane here and an attachment there
    // without either replacing the other.
    Attachments()[id] = std::move(factory);
}

LPane* URegistrar::CreatePane(ClassIDT id, const LLayoutData& data)
{
    // Uses find because operator[] would insert an empty factory for an unknown ID, and
    // IsRegistered would then report that ID as known.
    const auto it = Panes().find(id);
    // Factories made by the template create the object with new, and the bare pointer goes
    // straight to the caller.
    return it == Panes().end() ? nullptr : it->second(data);
}

LAttachment* URegistrar::CreateAttachment(ClassIDT id, const LLayoutData& data)
{
    // An ID registered only as a pane gives nullptr here.
    const auto it = Attachments().find(id);
    return it == Attachments().end() ? nullptr : it->second(data);
}

bool URegistrar::IsRegistered(ClassIDT id)
{
    // True for either map, so it does not tell which of the two Create calls will find the ID.
    return Panes().count(id) != 0 || Attachments().count(id) != 0;
}

void URegistrar::UnregisterAll()
{
    // Drops the framework's classes along with the program's; both need registering again before
    // another layout is built.
    Panes().clear();
    Attachments().clear();
}

// The single argument selects the template overload, which needs each class to be complete and
// constructible from its layout data. Each class_ID must be unique within its map, or the later
// line silently replaces the earlier one.
void URegistrar::RegisterFrameworkClasses()
{
    // LView and LWindow have no include of their own above; their definitions arrive through the
    // other framework headers.
    RegisterClass<LView>(LView::class_ID);
    RegisterClass<LWindow>(LWindow::class_ID);
    RegisterClass<LTabGroup>(LTabGroup::class_ID);
    RegisterClass<LActiveScroller>(LActiveScroller::class_ID);
    RegisterClass<LOffscreenView>(LOffscreenView::class_ID);
    RegisterClass<LGAFocusBorder>(LGAFocusBorder::class_ID);
    RegisterClass<LPlaceHolder>(LPlaceHolder::class_ID);
    RegisterClass<LBevelButton>(LBevelButton::class_ID);
    RegisterClass<LChasingArrows>(LChasingArrows::class_ID);
    RegisterClass<LCheckBox>(LCheckBox::class_ID);
    RegisterClass<LCheckBoxGroupBox>(LCheckBoxGroupBox::class_ID);
    RegisterClass<LClock>(LClock::class_ID);
    RegisterClass<LCmdBevelButton>(LCmdBevelButton::class_ID);
    RegisterClass<LDisclosureTriangle>(LDisclosureTriangle::class_ID);
    RegisterClass<LEditText>(LEditText::class_ID);
    RegisterClass<LIconControl>(LIconControl::class_ID);
    RegisterClass<LImageWell>(LImageWell::class_ID);
    RegisterClass<LLittleArrows>(LLittleArrows::class_ID);
    RegisterClass<LPictureControl>(LPictureControl::class_ID);
    RegisterClass<LPlacard>(LPlacard::class_ID);
    RegisterClass<LPopupButton>(LPopupButton::class_ID);
    RegisterClass<LPopupGroupBox>(LPopupGroupBox::class_ID);
    RegisterClass<LProgressBar>(LProgressBar::class_ID);
    RegisterClass<LPushButton>(LPushButton::class_ID);
    RegisterClass<LRadioButton>(LRadioButton::class_ID);
    RegisterClass<LScrollBar>(LScrollBar::class_ID);
    RegisterClass<LSeparatorLine>(LSeparatorLine::class_ID);
    RegisterClass<LSlider>(LSlider::class_ID);
    RegisterClass<LStaticText>(LStaticText::class_ID);
    RegisterClass<LTabsControl>(LTabsControl::class_ID);
    RegisterClass<LTextGroupBox>(LTextGroupBox::class_ID);
    RegisterClass<LWindowHeader>(LWindowHeader::class_ID);
    RegisterClass<LPicture>(LPicture::class_ID);
    RegisterClass<LRadioGroupView>(LRadioGroupView::class_ID);
    RegisterClass<LMultiPanelView>(LMultiPanelView::class_ID);
    RegisterClass<LScrollerView>(LScrollerView::class_ID);
    RegisterClass<LDialogBox>(LDialogBox::class_ID);
    // The base class, not the name, decides the map: a class derived from LAttachment is entered
    // in Attachments and is out of reach of CreatePane.
    RegisterClass<LWindowThemeAttachment>(LWindowThemeAttachment::class_ID);
    RegisterClass<LGAColorSwatchControl>(LGAColorSwatchControl::class_ID);
}
