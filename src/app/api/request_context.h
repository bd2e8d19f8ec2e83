#pragma once

#include <functional>

#include "support/libs/rest/request_tools.h"

class AlertPresenter;
class ErrorReporter;
class TranslateTexts;

// The window's alert presenter, asked when an alert is due: the window registers it after the
// services are made, and while no window is there it answers none.
using WindowAlerts = std::function<AlertPresenter *()>;
// The texts in the language of the moment, read when a text is due.
using TextsSource = std::function<TranslateTexts()>;

// What the application's requests show themselves with and report to.
struct RequestContext
{
    RequestTools tools;
    ErrorReporter &reporter;
    WindowAlerts alerts;
    TextsSource texts;
};
