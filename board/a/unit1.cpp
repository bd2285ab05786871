#include "board/a/unit1.h"

#include "board/Reminders.h"

namespace EditionA {

namespace {

constexpr TFieldInfo Fields[] = {
    Field<&TForm1::Image1>("Image1"), Field<&TForm1::Image2>("Image2"),
    Field<&TForm1::Image3>("Image3"), Field<&TForm1::Image4>("Image4"),
    Field<&TForm1::Image5>("Image5"), Field<&TForm1::Image6>("Image6"),
    Field<&TForm1::Label1>("Label1"),
};

constexpr TMethodInfo Methods[] = {
    Method<&TForm1::Image2Click>("Image2Click"), Method<&TForm1::Image3Click>("Image3Click"),
    Method<&TForm1::Image4Click>("Image4Click"), Method<&TForm1::Image5Click>("Image5Click"),
    Method<&TForm1::Image6Click>("Image6Click"),
};

} // namespace

FB_CLASS_INFO(TForm1, TForm, .Fields = Fields, .Methods = Methods, .Module = &BoardResources)

TForm1* Form1 = nullptr;

void TForm1::Loaded() {
    TForm::Loaded();
    using Board::Picture;
    Board::DescribeReminders({Image2, Image3, Image4, Image5, Image6},
                             {Picture::P1, Picture::P2, Picture::P3, Picture::P4, Picture::P5});
}

void TForm1::Image2Click(TObject*) {
    Label1->SetCaption(u"Не забудь про тренування о 18");
}

void TForm1::Image3Click(TObject*) {
    Label1->SetCaption(u"О 19 мама приходить");
}

void TForm1::Image4Click(TObject*) {
    Label1->SetCaption(u"Полити квіти!!!");
}

void TForm1::Image5Click(TObject*) {
    Label1->SetCaption(u"Зробити уроки");
}

void TForm1::Image6Click(TObject*) {
    Label1->SetCaption(u"Обід в мультиварці!!");
}

} // namespace EditionA
