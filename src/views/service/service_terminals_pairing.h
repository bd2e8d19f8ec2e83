#pragma once

#include "terminal_pairing.h"

// The connect dialog's pairing chain on the terminal services: connect with the progress
// dialog, start the watch, then subscribe in the background.
class ServiceTerminalsPairing : public TerminalPairing
{
public:
    QCoro::Task<> sendConnect() override;
    void startSubscribe() override;
};
