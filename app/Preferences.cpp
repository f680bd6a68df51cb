/*
 * Holds the program's one Settings value: `start` reads the file in the user folder, and `take`,
 * called by the panel, applies a choice. Both tell `onChange` the old and new values, and problems
 * go to the status notice.
 */
#include "app/Preferences.hpp"

#include "files/UserFolder.hpp"

namespace {
const std::filesystem::path settingsFile = userFolder / ".settings";
}

Preferences::Preferences(const sf::RenderTarget& window, const Faces& faces, Status& status)
    : panel(window, faces), m_status(status)
{
    panel.onChange = [this](const Settings& chosen) { take(chosen); };
}

void Preferences::start()
{
    const SettingsRead read = readSettings(settingsFile);
    // A damaged file is overwritten with what could be read, so the notice is given only once; an
    // error writing it is not reported.
    if (!read.damage.empty()) {
        std::error_code error;
        writeSettings(settingsFile, read.settings, error);
        m_status.notice = "The preferences could not be read (" + read.damage + "): the defaults are used";
    }
    const Settings was = m_settings;
    m_settings = read.settings;
    if (onChange)
        onChange(was, m_settings);
}

// A choice in the panel takes effect at once and is kept for the next session.
void Preferences::take(const Settings& chosen)
{
    const Settings was = m_settings;
    m_settings = chosen;
    if (onChange)
        onChange(was, m_settings);
    // The new settings take effect even when they cannot be written.
    std::error_code error;
    if (!writeSettings(settingsFile, chosen, error))
        m_status.notice = "The preferences could not be kept: " + error.message();
}
