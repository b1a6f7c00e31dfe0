/*
 * Watches for a modal window of a given class with a 5 ms timer, runs an action on it once it is
 * visible and active, and makes sure it closes. poll moves through two phases. Before the action,
 * it waits for the window until the limit counted from construction. After the action, it waits
 * for the window to close until the limit counted from the action. finish stops the timer and
 * marks the watch done, and closeLeftOpen reports a failure and forces the window shut. The
 * destructor reports a window that never appeared and closes one still open.
 */
#include "support/ModalHelper.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

ModalHelper::ModalHelper(Action action, std::chrono::milliseconds limit, const char* className)
    : m_action(std::move(action)), m_limit(limit), m_className(className)
{
    // The first phase's limit counts from this moment.
    m_startedMs = nowMs();
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalHelper::poll);
    m_timer.start();
}

ModalHelper::~ModalHelper()
{
    m_timer.stop();
    // Neither flag set means the watch was still waiting for a window when the helper was
    // destroyed.
    if (!m_acted && !m_done)
        ADD_FAILURE() << "no modal " << m_className << " appeared";
    if (m_window && m_window->isVisible())
        closeLeftOpen("still open when the test went on");
}

void ModalHelper::poll()
{
    if (!m_acted) {
        QWidget* modal = QApplication::activeModalWidget();
        // Keys go to the active window only; on the offscreen platform activation is a queued
        // event that a busy machine delivers after the window shows, so wait for it.
        if (modal && modal->isVisible() && modal->inherits(m_className) && modal->isActiveWindow()) {
            // Setting this flag switches poll to waiting for the window to close, so the action
            // runs only once.
            m_acted = true;
            m_actedMs = nowMs();
            m_window = modal;
            m_title = modal->windowTitle();
            m_action(modal);
            return;
        }
        if (nowMs() - m_startedMs > m_limit.count()) {
            if (modal && modal->isVisible() && modal->inherits(m_className)) {
                m_window = modal;
                m_title = modal->windowTitle();
                closeLeftOpen("never became the active window");
            } else {
                ADD_FAILURE() << "no modal " << m_className << " appeared within " << m_limit.count()
                              << " ms";
            }
            finish();
        }
        return;
    }
    // QPointer becomes null when the window is deleted, so a deleted window counts as closed.
    if (!m_window || !m_window->isVisible()) {
        finish();
        return;
    }
    if (nowMs() - m_actedMs > m_limit.count()) {
        closeLeftOpen("left open by the action");
        finish();
    }
}

void ModalHelper::finish()
{
    m_timer.stop();
    m_done = true;
    if (m_deleteWhenDone)
        deleteLater();
}

void ModalHelper::closeLeftOpen(const char* why)
{
    ADD_FAILURE() << "modal window \"" << m_title.toStdString() << "\" " << why;
    // reject ends a dialog's exec() loop with a rejected result; close then covers windows that
    // are not dialogs.
    if (auto* dialog = qobject_cast<QDialog*>(m_window.data()))
        dialog->reject();
    if (m_window)
        m_window->close();
}

void ModalHelper::wait()
{
    QElapsedTimer clock;
    clock.start();
    // Waits at most twice the limit plus 100 ms to cover both phases; for example, a 5 s limit
    // gives 10.1 s.
    while (!m_done && clock.elapsed() < 2 * m_limit.count() + 100)
        QTest::qWait(5);
}
