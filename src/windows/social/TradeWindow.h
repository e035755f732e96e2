#pragma once
// The trade window between the pilot and one peer.
// Least form until the trade windows are built: it keeps the confirmations it was told of.

#include <cstdint>

class CTradeWindow
{
public:
    // The character who confirmed the trade; the real one marks the own side or the peer's side
    // as confirmed.
    void OnTradeConfirmed(uint32_t characterNumber)
    {
        ++m_nConfirmations;
        m_nLastConfirmed = characterNumber;
    }
    // Tells the server that the pilot cancels the trade (least form: counts).
    void SendCancelTrade() { ++m_nCancels; }
    // Gives the items offered in the trade back to the inventory (least form: counts).
    void ReturnItems() { ++m_nReturns; }
    int m_nReturns = 0;
    int m_nCancels = 0;
    int m_nConfirmations = 0;
    uint32_t m_nLastConfirmed = 0;
};
