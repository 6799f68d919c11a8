/*
 * Builds an error message that gains its location piece by piece while the exception travels
 * outwards. Each setter fills its field only if still empty and then has compose rebuild the whole
 * text, so the setters may be called in any order and the innermost location wins.
 */
#include "battle/detail/SkillRowError.h"

namespace HotFix_Common {

// The base is initialised first and copies `detail`, so moving it into the member afterwards is
// sound.
SkillRowError::SkillRowError(std::string detail) : std::runtime_error(detail), m_detail(std::move(detail))
{
    compose();
}

void SkillRowError::setColumn(std::int32_t column)
{
    if (!m_column) {
        m_column = column;
        compose();
    }
}

void SkillRowError::setNodeId(std::int32_t nodeId)
{
    if (!m_nodeId) {
        m_nodeId = nodeId;
        compose();
    }
}

void SkillRowError::setNodeIndex(std::int32_t nodeIndex)
{
    if (!m_nodeIndex) {
        m_nodeIndex = nodeIndex;
        compose();
    }
}

void SkillRowError::setSkillId(std::int32_t skillId)
{
    if (!m_skillId) {
        m_skillId = skillId;
        compose();
    }
}

// Reassigns the message, so a pointer taken from what() before a setter call must not be used
// after it.
void SkillRowError::compose()
{
    // "Json/basic_cards_unit.json: skill 101, node 2 (id 3), column 5: ..."
    m_message = kTable;
    m_message += ':';
    if (m_skillId)
        m_message += " skill " + std::to_string(*m_skillId);
    if (m_nodeIndex || m_nodeId) {
        // The comma appears only after a skill: with node 2 alone the text reads "...json: node 2:
        // ...".
        m_message += m_skillId ? ", node" : " node";
        if (m_nodeIndex)
            m_message += ' ' + std::to_string(*m_nodeIndex);
        if (m_nodeId)
            m_message += " (id " + std::to_string(*m_nodeId) + ')';
    }
    if (m_column)
        m_message += (m_skillId || m_nodeIndex || m_nodeId ? ", column " : " column ") + std::to_string(*m_column);
    m_message += ": " + m_detail;
}

} // namespace HotFix_Common
