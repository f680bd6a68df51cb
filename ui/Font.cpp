/*
 * Loads the typeface's four faces from files named after the regular one, and hands out the face
 * asked for, falling back to the regular face where a file failed to load.
 */
#include "ui/Font.hpp"

Faces::Faces(const std::string& file)
{
    const std::size_t dot = file.rfind('.');
    const std::string stem = file.substr(0, dot), extension = dot == std::string::npos ? "" : file.substr(dot);
    const char* const suffixes[4] = {"", "-bold", "-italic", "-bolditalic"};
    for (int i = 0; i < 4; ++i)
        m_loaded[i] = m_faces[i].loadFromFile(i == 0 ? file : stem + suffixes[i] + extension);
}

const sf::Font* Faces::face(bool bold, bool italic) const
{
    // Bold adds 1 and italic adds 2, so bold italic is 3, the same order as the file suffixes.
    const int i = (bold ? 1 : 0) + (italic ? 2 : 0);
    return m_loaded[i] ? &m_faces[i] : regular();
}
