#include "board/Reminders.h"

#include <string>

namespace Board {

namespace {

// By picture: P1 first.
constexpr std::array<const char16_t*, 5> PictureDescriptions = {
    u"Смайлик і рука в білій рукавичці з бантиком на вказівному пальці",
    u"Смайлик і жовта рука із синім бантиком на вказівному пальці",
    u"Рука із червоною ниткою на вказівному пальці",
    u"Жовто-помаранчева рука із зеленою ниткою на пальці",
    u"Зелена іконка з білою рукою й бантиком на пальці",
};

} // namespace

void DescribeReminders(const std::array<TImage*, 5>& reminders,
                       const std::array<Picture, 5>& pictures) {
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        TImage* reminder = reminders[i];
        // A description may lack a picture; the board then has one reminder fewer.
        if (!reminder) continue;
        reminder->SetAccessibleRole(Platform::AccessibleRole::PushButton);
        const std::u16string name =
            u"Нагадування " + std::u16string(1, u'1' + static_cast<char16_t>(i));
        reminder->SetAccessibleName(TString(name));
        reminder->SetAccessibleDescription(
            TString(PictureDescriptions[static_cast<std::size_t>(pictures[i]) - 1]));
    }
}

} // namespace Board
