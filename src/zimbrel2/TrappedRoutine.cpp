/*
 * Runs the steps of a routine so that each failure reaches an error reporter, and the reporter's
 * answer picks what follows: Retry runs the step again, Ignore skips it so later steps still run,
 * and any other answer leaves the routine. step() keeps state across calls. Once one step has
 * left, every later step returns false without running, and the last error and the answer that
 * left stay recorded.
 */
#include "zimbrel2/TrappedRoutine.h"

#include "zimbrel2/MessageBoxStyle.h"

#include <QString>

#include <exception>

using namespace Qt::StringLiterals;

TrappedRoutine::TrappedRoutine(ErrorReporter reporter) : m_reporter(std::move(reporter)) {}

bool TrappedRoutine::step(const std::function<void()>& body)
{
    if (m_left)
        return false;
    int answer = 0;
    if (run(body, m_reporter, &m_lastError, &answer) == Outcome::Leave) {
        m_left = true;
        m_leaveAnswer = answer;
    }
    return !m_left;
}

TrappedRoutine::Outcome TrappedRoutine::run(const std::function<void()>& body, const ErrorReporter& reporter,
                                            std::optional<RuntimeError>* failure, int* answer)
{
    for (;;) {
        std::optional<RuntimeError> error;
        try {
            body();
            return Outcome::Done;
        } catch (const RuntimeError& e) {
            error = e;
        } catch (const std::exception& e) {
            error = RuntimeError(RuntimeError::InternalError, QString::fromUtf8(e.what()), u"Talonex"_s);
        }
        if (failure)
            *failure = error;
        if (!reporter)
            return Outcome::Skipped;
        const int given = reporter(*error);
        if (answer)
            *answer = given;
        // A reporter that keeps answering Retry keeps the body running until it succeeds.
        if (given == MsgAnswer::Retry)
            continue;
        return given == MsgAnswer::Ignore ? Outcome::Skipped : Outcome::Leave;
    }
}
