/*
 * Keeps one result for each lesson: a known lesson is overwritten, a new one refused once the list
 * is full.
 */
#include "windows/war/Tutorial.h"

bool CTutorial::SetLessonResult(int32_t lesson, uint8_t result)
{
    for (LESSON_RESULT& known : m_LessonResults)
        if (known.nLesson == lesson)
        {
            known.byResult = result;
            return true;
        }
    if (m_LessonResults.size() >= MAX_LESSON_RESULTS) return false;
    m_LessonResults.push_back({lesson, result});
    return true;
}
