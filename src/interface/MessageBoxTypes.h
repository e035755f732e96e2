#pragma once
// What a message box's type decides on its own: its kind (how it looks and which buttons it has),
// whether it opens only over type-39 notices, whether Enter confirms it, and whether it types.

constexpr int MESSAGE_BOX_TYPE_COUNT = 140;

enum MESSAGE_BOX_KIND
{
    MSGBOX_QUESTION,     // text, OK and cancel
    MSGBOX_TEXT_INPUT,   // and a typed line
    MSGBOX_NUMBER_INPUT, // and a number field with arrows and an all button
    MSGBOX_NOTICE,       // one OK button in the middle
    MSGBOX_CANCEL_ONLY,  // one cancel button in the middle
    MSGBOX_CHOICE,       // a two-column list of radio choices
    MSGBOX_BARE,         // text only
};

// Every type outside 0..139 is bare and has none of the properties below.
MESSAGE_BOX_KIND GetMessageBoxKind(int type);
bool IsExclusiveMessageBox(int type);
bool IsEnterConfirmType(int type);
bool HasTwoButtonsType(int type);
// Types that keep a typed number: the number-input kind and type 47.
bool IsNumberType(int type);
// Types that take keyboard text: the text-input and number-input kinds.
bool IsTypingType(int type);
