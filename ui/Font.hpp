#pragma once

#include <SFML/Graphics/Font.hpp>

#include <string>

// The program's one typeface in its four faces (regular, bold, italic, bold italic, each
// with the same advance), loaded once and given to every panel, which gives it to its
// widgets: `file` is the regular face, the others are beside it with "-bold", "-italic"
// and "-bolditalic" before the extension. A missing or unreadable file leaves no face:
// the program still starts, its texts empty.
class Faces {
public:
    explicit Faces(const std::string& file);
    Faces(const Faces&) = delete;
    Faces& operator=(const Faces&) = delete;

    // The regular face; null when none could be loaded.
    const sf::Font* regular() const { return m_loaded[0] ? &m_faces[0] : nullptr; }
    // The face for bold and italic letters; the regular one where a face is missing.
    const sf::Font* face(bool bold, bool italic) const;
    // The regular face, loaded or empty.
    const sf::Font& font() const { return m_faces[0]; }

private:
    sf::Font m_faces[4]; // regular, bold, italic, bold italic
    bool m_loaded[4] = {};
};
