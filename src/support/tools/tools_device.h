#pragma once

// Orientation and status-bar calls of the start-up frame. A desktop window has neither, so
// they only record the wish.
class ToolsDevice
{
public:
    void lockScreenLandscape() { m_landscapeLocked = true; }
    void setStatusBarDark() { m_statusBarDark = true; }

    bool isLandscapeLocked() const { return m_landscapeLocked; }
    bool isStatusBarDark() const { return m_statusBarDark; }

private:
    bool m_landscapeLocked = false;
    bool m_statusBarDark = false;
};
