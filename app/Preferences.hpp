#pragma once
// The writer's preferences as the program uses them: one Settings value, read from
// user/.settings at start (a damaged file is said once and replaced by the defaults),
// changed in the preferences panel, taken at once and kept for the next session.

#include "app/Status.hpp"
#include "files/Settings.hpp"
#include "ui/PreferencesPanel.hpp"

#include <filesystem>
#include <functional>

class Preferences {
public:
    Preferences(const sf::RenderTarget& window, const Faces& faces, Status& status);

    // Reads the settings of the last session.
    void start();
    const Settings& settings() const { return m_settings; }
    // Told of each change, and once at start.
    std::function<void(const Settings& was, const Settings& now)> onChange;

    PreferencesPanel panel;

private:
    void take(const Settings& chosen);

    Status& m_status;
    Settings m_settings;
};
