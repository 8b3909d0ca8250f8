/*
 * Keeps the text of a line edit or a text box within the field's limits and offers it as a number.
 * The constructor sets exactly one of mLine and mBox; that widget holds the text, and mValue is a
 * copy of its number. Typing arrives in UserEdited, which broadcasts. SetDescriptorSelf writes the
 * text silently, and SetValue uses it before broadcasting a changed number itself.
 */
#include "framework/LEditText.h"

#include "framework/LLayoutData.h"
#include "framework/UEventLoopGuard.h"
#include "framework/UQtBridge.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// Filters first and cuts afterwards: with numbersOnly and a maxChars of 3, "a-12-3" becomes "-123"
// and then "-12". A maxChars of 0 means no limit.
QString Filtered(const QString& text, bool numbersOnly, SInt32 maxChars)
{
    QString out = text;
    if (numbersOnly) {
        out.clear();
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i].isDigit() || (text[i] == u'-' && out.isEmpty()))
                out += text[i];
    }
    if (maxChars > 0 && out.size() > maxChars) {
        out.truncate(maxChars);
        // The length counts UTF-16 units, so a cut may split a surrogate pair; the result is then
        // one unit shorter than maxChars.
        if (out.back().isHighSurrogate())
            out.chop(1); // never half a character
    }
    return out;
}

} // namespace

LEditText::LEditText(const LLayoutData& data)
    : LControl(data),
      mMaxChars(data.GetInt("maxChars", 0, 0, 1 << 20)),
      mNumbersOnly(data.GetBool("numbers", false))
{
    mMinValue = std::numeric_limits<SInt32>::min();
    mMaxValue = std::numeric_limits<SInt32>::max();
    const QString text = Filtered(UQt::ToQString(data.GetString("text")), mNumbersOnly, mMaxChars);
    if (data.GetBool("multiLine", false)) {
        mBox = new QPlainTextEdit;
        mBox->setPlainText(text);
        mBox->setFont(UQt::LayoutFont(data, mBox->font()));
        mBox->setTabChangesFocus(true);
        // textChanged also fires when code sets the text, so later calls of setPlainText block
        // signals; the line's textEdited comes from the user's edits only.
        QObject::connect(mBox, &QPlainTextEdit::textChanged, [this] { UserEdited(); });
        SetWidget(mBox);
    } else {
        mLine = new QLineEdit(text);
        mLine->setFont(UQt::LayoutFont(data, mLine->font()));
        if (mMaxChars > 0)
            mLine->setMaxLength(mMaxChars);
        if (mNumbersOnly)
            mLine->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("-?[0-9]*")), mLine));
        mLine->setAlignment(UQt::LayoutAlignment(data, Qt::AlignLeft) | Qt::AlignVCenter);
        QObject::connect(mLine, &QLineEdit::textEdited, [this] { UserEdited(); });
        SetWidget(mLine);
    }
    // The text decides the first value, replacing the one the base class read from the layout.
    mValue = LEditText::GetValue();
}


void LEditText::UserEdited()
{
    if (mBox != nullptr) {
        // A text box has no length limit of its own: cut what goes beyond.
        const QString text = mBox->toPlainText();
        const QString kept = Filtered(text, mNumbersOnly, mMaxChars);
        if (kept != text) {
            // Without the block, setPlainText would enter UserEdited again. It also puts the
            // cursor at the start, hence the move to the end.
            const QSignalBlocker block(mBox);
            mBox->setPlainText(kept);
            mBox->moveCursor(QTextCursor::End);
        }
    }
    mValue = GetValue();
    UEventLoopGuard::Run([this] { BroadcastValueMessage(); });
}

SInt32 LEditText::GetValue() const
{
    const std::string text = GetDescriptorSelf();
    SInt64 number = 0;
    // Reads a leading number and ignores the rest: "12ab" gives 12. The 64-bit result lets
    // "3000000000" be clamped to 2147483647, while a number too large even for 64 bits gives 0, as
    // does text without a number.
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (err != std::errc() || end == text.data())
        return 0;
    return static_cast<SInt32>(std::clamp<SInt64>(number, std::numeric_limits<SInt32>::min(),
                                                  std::numeric_limits<SInt32>::max()));
}

void LEditText::SetValue(SInt32 value)
{
    // An empty field also reads as 0, so writing 0 into it must count as a change.
    const bool changed = value != GetValue() || GetDescriptorSelf().empty();
    SetDescriptorSelf(std::to_string(value));
    mValue = value;
    if (changed)
        BroadcastValueMessage();
}

void LEditText::SelectAll()
{
    if (mLine != nullptr)
        mLine->selectAll();
    else
        mBox->selectAll();
}

void LEditText::SetKeyboardFocus()
{
    mWidget->setFocus(Qt::OtherFocusReason);
}

std::string LEditText::GetDescriptorSelf() const
{
    return UQt::ToStd(mLine != nullptr ? mLine->text() : mBox->toPlainText());
}

void LEditText::SetDescriptorSelf(std::string_view text)
{
    const QString value = Filtered(UQt::ToQString(text), mNumbersOnly, mMaxChars);
    const QSignalBlocker block(mWidget);
    if (mLine != nullptr)
        mLine->setText(value);
    else
        mBox->setPlainText(value);
    mValue = GetValue();
}
