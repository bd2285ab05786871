# shellcheck shell=bash
# What the end-to-end scripts know of each edition's board, sourced by them:
#   edition_facts a|b   sets, for that edition, caption, client size, frame position (none: the
#                       manager's choice), label position, colour and the band above the small
#                       pictures where its line lies, whether it scales with the desktop's DPI,
#                       and the pictures' rectangles (picture, by image number) with a shorter
#                       and a longer text; false for another edition.
declare -A picture
edition_facts() {
    case $1 in
    a)
        caption="Тут ви можете позначити автора"
        client=(518 553) position="" label=(32 0) colour=00FF00 band=60 scales=1
        picture=([2]="296 72 57 57" [3]="128 208 65 65" [4]="312 352 65 105" [5]="152 72 65 57"
            [6]="144 328 73 81")
        short=5 long=2 # "Зробити уроки", "Не забудь про тренування о 18"
        ;;
    b)
        caption="Ваше прізіище, ім'я та клас"
        client=(425 428) position=342,150 label=(31 15) colour=FF0000 band=32 scales=0
        picture=([2]="125 63 42 47" [3]="246 48 46 62" [4]="125 169 69 59" [5]="216 162 48 63"
            [6]="160 263 62 66")
        short=2 long=3 # "Полити квіти", "Випити вітаміни під час обіду"
        ;;
    *) return 1 ;;
    esac
}
