#pragma once

class QQmlEngine;

// Routes errors that nobody caught to the log as "Unhandled error: ..."; the process goes on.
namespace ErrorHooks {

// Qt's critical and fatal messages, after Qt has printed them in its usual way.
void installMessageHook();
// Errors of the QML engine (type errors, failed bindings, missing components).
void installEngineHook(QQmlEngine &engine);

} // namespace ErrorHooks
