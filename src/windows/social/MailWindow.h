#pragma once
// The mail page of the community window.
// Stand-in until the mail windows are built: it shows nothing.

#include "faces/SocialWindows.h"

class CMailWindow : public IMailWindow
{
public:
    void SendLetterRequestTitle(int) override {}
    void AddLetter(MAIL_LETTER) override {}
    void OnLetterTitlesDone() override {}
    void OnAllLettersDone() override {}
    void ShowLetter(int, uint32_t, std::string) override {}
    void ClearLetter() override {}
};
