// An editable text field: single line (a line edit) or, with "multiLine", a text box.
// "maxChars" limits the length, "numbers" accepts digits only (and a leading minus sign).
// Every change the user types broadcasts the value message; GetValue reads the text as a
// number. Setting the text (SetDescriptor) never broadcasts.
#pragma once

#include "framework/LControl.h"

class QLineEdit;
class QPlainTextEdit;

class LEditText : public LControl {
public:
    static constexpr ClassIDT class_ID = 'etxt';

    explicit LEditText(const LLayoutData& data);

    SInt32 GetValue() const override;
    // Writes the number as text; broadcasts when the number changes.
    void SetValue(SInt32 value) override;
    SInt32 GetMaxChars() const { return mMaxChars; }
    void SelectAll();
    // Makes the field the one that receives typing.
    void SetKeyboardFocus();

protected:
    std::string GetDescriptorSelf() const override;
    void SetDescriptorSelf(std::string_view text) override;

private:
    void UserEdited();

    QLineEdit* mLine = nullptr;
    QPlainTextEdit* mBox = nullptr;
    SInt32 mMaxChars;
    bool mNumbersOnly;
};
