/*
 * Drives one backend call and turns what it throws into a ResponseDetails value. Callbacks are
 * registered first; send then shows the progress overlay if asked, execute awaits the call and
 * classifies its outcome, and notifyCallbacks hands the result round. The virtual catch methods
 * let a subclass change how a failure is classified. The cancelled and error-displayed flags
 * belong to the object and are reset by each send, so sends on one object must not overlap.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "error_executor.h"
#include "http_types.h"
#include "request_exception_mapper.h"
#include "request_tools.h"
#include "response_details.h"
#include "support/libs/logger/logger_extension.h"
#include "support/tools/tools_flushbar.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/utils/launch.h"

// Wraps one backend call: waits for it, sorts the outcome into success, API error, network
// error or other error, runs the registered callbacks in a fixed order and shows the error.
// A failure of the call never escapes `send`.
template <class T>
class RequestBase
{
public:
    using Call = std::function<QCoro::Task<T>()>;
    using DisplayError = std::function<void(const std::optional<QString> &)>;

    // The progress indicator and the flushbar are held by reference and must outlive this object.
    RequestBase(RequestTools tools, Call call, RequestExceptionMapper mapper)
        : m_call(std::move(call))
        , m_mapper(std::move(mapper))
        , m_progress(tools.progress)
        , m_displayError([&flushbar = tools.flushbar](const std::optional<QString> &text) {
            // No text means that the request ended without showing an error. The flushbar ignores
            // this, but a display set through setDisplayError is told as well.
            if (text)
                flushbar.showError(*text);
        })
    {}
    virtual ~RequestBase() = default;
    RequestBase(const RequestBase &) = delete;
    RequestBase &operator=(const RequestBase &) = delete;

    void onResponse(std::function<void(const T &)> callback)
    {
        m_responseCallbacks.push_back(std::move(callback));
    }
    void onFinish(std::function<void(const ResponseDetails<T> &)> callback)
    {
        m_finishCallbacks.push_back(std::move(callback));
    }
    void onFinishWithError(std::function<void(const ResponseDetails<T> &)> callback)
    {
        m_finishWithErrorCallbacks.push_back(std::move(callback));
    }
    void onErrorApi(std::function<void(const RequestException &)> callback, int statusCode)
    {
        // Not a default, so it goes before onErrorApiDefault: with a handler for 404 and a default
        // one, a 404 runs only the first and a 500 only the second. Several handlers for one
        // status all run.
        m_apiExecutors.push_back({statusCode, false, std::move(callback)});
    }
    void onErrorApiDefault(std::function<void(const RequestException &)> callback)
    {
        m_apiExecutors.push_back({std::nullopt, true, std::move(callback)});
    }
    void onErrorNetworkDefault(std::function<void(const AnyError &)> callback)
    {
        m_networkExecutors.push_back({std::nullopt, true, std::move(callback)});
    }
    void onErrorUnhandledDefault(std::function<void(const AnyError &)> callback)
    {
        m_unhandledExecutors.push_back({std::nullopt, true, std::move(callback)});
    }
    void withProgressDialog()
    {
        m_withProgress = true;
        m_cancelable = true;
    }

    QCoro::Task<ResponseDetails<T>> send()
    {
        m_cancelled = false;
        m_errorDisplayed = false;
        if (m_withProgress)
            showProgress();
        // The coroutine uses members after this wait, so the object must stay alive until send
        // completes.
        ResponseDetails<T> details = co_await execute();
        // Cancelling does not stop the call itself. It runs to its end, and then its result is
        // dropped: no callback runs, not even those of onFinish, and no error is displayed.
        if (m_cancelled)
            co_return ResponseDetails<T>::other(AnyError::fromText(QStringLiteral("Was Skip")));
        hideProgress();
        notifyCallbacks(details);
        co_return details;
    }

    void cancel()
    {
        hideProgress();
        m_cancelled = true;
    }

    void displayError(const std::optional<QString> &text)
    {
        // Remembered so that notifyCallbacks does not follow a text shown by an error callback
        // with an empty one.
        m_errorDisplayed = true;
        m_displayError(text);
    }

protected:
    void setDisplayError(DisplayError display) { m_displayError = std::move(display); }
    const RequestExceptionMapper &mapper() const { return m_mapper; }

    // The paths an outcome takes; the application adds reporting and login handling.
    virtual ResponseDetails<T> catchErrorApiResponse(const HttpFailure &failure)
    {
        // Needs a failure that carries a response; execute calls this method only then.
        return ResponseDetails<T>::api(m_mapper.instanceException(*failure.response()));
    }
    // Takes failures without a response and also any exception of another type, such as a
    // std::runtime_error thrown by the call. An override that throws sends the outcome on to
    // catchInternalError.
    virtual ResponseDetails<T> catchErrorNetwork(const AnyError &error)
    {
        return ResponseDetails<T>::network(error);
    }
    // Reached when one of the two methods above throws, for example because the mapper failed.
    // Nothing catches an exception thrown from here, so an override that throws would let it out
    // of send.
    virtual ResponseDetails<T> catchInternalError(const AnyError &error)
    {
        const QString message =
            error.stackTrace.isEmpty()
                ? QStringLiteral("\n\nException[") + error.typeName + QStringLiteral("][\n") +
                      error.text + QStringLiteral("\n]")
                : QStringLiteral("\n\nException[\n") + error.text + QStringLiteral("\n]\n") +
                      error.stackTrace + QStringLiteral("\n\n");
        TaggedLogger::error(QStringLiteral("RequestBase catchInternalError"), message);
        return ResponseDetails<T>::other(error);
    }

    void hideProgress()
    {
        if (!m_progressKey)
            return;
        launch(m_progress.hide(*m_progressKey));
        // Without a key a second call does nothing, so cancel and send can both ask for hiding.
        m_progressKey.reset();
    }

private:
    void showProgress()
    {
        // An overlay left from an earlier send is hidden before its key is overwritten; without
        // the key it could no longer be hidden.
        hideProgress();
        if (!m_withProgress)
            return;
        // The overlay may outlive this request by its hide delay: cancel only while alive.
        std::weak_ptr<bool> alive = m_alive;
        m_progressKey = m_progress.show(m_cancelable, [this, alive] {
            if (!alive.expired())
                cancel();
        });
    }

    QCoro::Task<ResponseDetails<T>> execute()
    {
        std::exception_ptr failure;
        try {
            co_return ResponseDetails<T>::success(co_await m_call());
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            // Rethrown only to sort it by type, while the stored pointer still gives AnyError the
            // original exception.
            std::rethrow_exception(failure);
        } catch (const RequestException &api) {
            // Already an API error, so neither the mapper nor catchErrorApiResponse is involved.
            co_return ResponseDetails<T>::api(api);
        } catch (const HttpFailure &http) {
            // A catch block does not cover its siblings, so each branch needs its own try for what
            // the virtual methods throw.
            try {
                co_return http.response() ? catchErrorApiResponse(http)
                                          : catchErrorNetwork(AnyError::fromException(failure));
            } catch (...) {
                co_return catchInternalError(AnyError::fromCurrentException());
            }
        } catch (...) {
            try {
                co_return catchErrorNetwork(AnyError::fromException(failure));
            } catch (...) {
                co_return catchInternalError(AnyError::fromCurrentException());
            }
        }
    }

    void notifyCallbacks(const ResponseDetails<T> &details)
    {
        // Each error goes to the group for its kind first and to the unhandled group only if
        // nobody there accepted it. With just a 401 handler registered, a 500 ends up with the
        // unhandled executors, converted to the AnyError they take.
        if (details.isError) {
            if (details.networkError) {
                if (!ErrorExecutors::callOnErrorWithFlagCheck(m_networkExecutors,
                                                              *details.networkError))
                    ErrorExecutors::callOnErrorWithFlagCheck(m_unhandledExecutors,
                                                             *details.networkError);
            } else if (details.apiError) {
                if (!ErrorExecutors::callOnErrorWithFlagCheck(m_apiExecutors, *details.apiError))
                    ErrorExecutors::callOnErrorWithFlagCheck(
                        m_unhandledExecutors,
                        AnyError::fromException(std::make_exception_ptr(*details.apiError)));
            } else if (details.otherError) {
                ErrorExecutors::callOnErrorWithFlagCheck(m_unhandledExecutors, *details.otherError);
            }
        } else {
            for (const auto &callback : m_responseCallbacks)
                callback(*details.response);
        }
        // Comes after the error callbacks, so that a text displayed by one of them stands.
        if (!m_errorDisplayed)
            displayError(std::nullopt);
        // The finish callbacks come last, those for errors before the general ones, which run on
        // success too.
        if (details.isError) {
            for (const auto &callback : m_finishWithErrorCallbacks)
                callback(details);
        }
        // The lists are walked in place, so a callback must not register another of the same kind
        // while it runs.
        for (const auto &callback : m_finishCallbacks)
            callback(details);
    }

    Call m_call;
    RequestExceptionMapper m_mapper;
    ToolsProgressIndicator &m_progress;
    // The only strong reference; its lifetime matters, not its value. It expires with this object,
    // which tells the overlay's cancel handler not to touch it.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_cancelled = false;
    // Set only while an overlay shown by this request has not yet been asked to hide.
    std::optional<ToolsProgressIndicator::Key> m_progressKey;
    bool m_withProgress = false;
    bool m_cancelable = false;
    DisplayError m_displayError;
    bool m_errorDisplayed = false;
    std::vector<std::function<void(const T &)>> m_responseCallbacks;
    std::vector<std::function<void(const ResponseDetails<T> &)>> m_finishCallbacks;
    std::vector<std::function<void(const ResponseDetails<T> &)>> m_finishWithErrorCallbacks;
    std::vector<ErrorExecutor<AnyError>> m_unhandledExecutors;
    // The only group whose entries can carry a status code; the other two hold default executors
    // alone.
    std::vector<ErrorExecutor<RequestException>> m_apiExecutors;
    std::vector<ErrorExecutor<AnyError>> m_networkExecutors;
};
