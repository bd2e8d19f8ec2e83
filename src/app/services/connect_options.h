#pragma once

// How ServiceTerminals::sendConnect shows itself to the staff.
struct ConnectOptions
{
    bool withProgressDialog = false;
    bool isShowDefaultErrors = true;
};
