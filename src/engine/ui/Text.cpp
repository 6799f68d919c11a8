#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

namespace Engine {

void Text::deserialize(const nlohmann::json& fields)
{
    if (fields.contains("text"))
        m_text = fields["text"].get<std::string>();
    if (fields.contains("fontSize"))
        m_fontSize = fields["fontSize"].get<int>();
}

} // namespace Engine
