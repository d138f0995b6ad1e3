// The token text files: the stage screen's day stories, the level tips, the relax and order pages, the
// credits, the comics captions, and the flower-house list. Every player-visible line is one token.
#include "tools/databuild/DataBuild.h"
#include "tools/formats/ImageWriters.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace DataBuild {

namespace {

using Page = std::vector<const char*>;

// Page count, then per page its line count and lines.
void AddPages(std::vector<std::string>& lines, const std::vector<Page>& pages)
{
    // A pages vector with nothing in it writes just "0". Day 0's intro, for example, writes "2",
    // then "3" and three tokens, then "2" and two tokens. Every line passes through Token; only
    // the counts are written as plain numbers.
    lines.push_back(std::to_string(pages.size()));
    for (const Page& page : pages) {
        // Pages may differ in length, so each carries its own count, and the reader needs it to
        // know where the next page starts.
        lines.push_back(std::to_string(page.size()));
        for (const char* line : page)
            lines.push_back(Token(line));
    }
}

// Intro and outro are lists of pages. In a day's file the intro is written first and the outro
// straight after it, each with its own page count.
struct Day {
    std::vector<Page> intro;
    std::vector<Page> outro;
};

const Day days[9] = {
    {{{"Доброе утро! Первый день июня.", "Пекарь Тимофей просит ромашки", "для витрины своей булочной."},
      {"Собирайте цветы по три в ряд", "и наполняйте корзины на ленте."}},
     {{"Булочная утопает в ромашках!", "Вечером в теплице мы посадим", "первый куст пиона."}}},
    {{{"Второе июня. Школа готовит", "выпускной, и учительнице нужны", "васильки для букетов."},
      {"Сегодня на грядках есть дёрн.", "Собирайте цветы на таких", "клетках, чтобы снять слой."}},
     {{"Выпускники сияют от радости.", "В теплице распустится лилия."}}},
    {{{"Третье июня. На почте нужны", "тюльпаны для посылок в город."},
      {"Берегитесь камней: их нельзя", "собрать. Уведите их вниз,", "к нижнему краю поля."}},
     {{"Посылки отправлены вовремя.", "Вечером посадим подсолнух."}}},
    {{{"Четвёртое июня. Утро выдалось", "холодным: роса застыла льдом.", "Кафе у пруда ждёт незабудки."},
      {"Соберите замёрзшие цветы", "в ряд, и лёд растает."}},
     {{"Лёд растаял, кафе украшено.", "В теплице вырастет дельфиниум."}}},
    {{{"Пятое июня. Мэр заказал розы", "для ратуши. Заказов много,", "корзин станет больше."},
      {"Подарок-вихрь поможет", "перемешать всё поле разом."}},
     {{"Ратуша в розах!", "Вечером посадим розовый куст."}}},
    {{{"Шестое июня. Библиотекарь", "просит фиалки для читального", "зала."},
      {"Цепочки приносят больше очков:", "ищите ходы, после которых", "цветы снова падают в ряд."}},
     {{"В читальном зале пахнет весной.", "В теплице расцветут тюльпаны."}}},
    {{{"Седьмое июня. Соседи просят", "по букету особых цветов.", "Смотрите, какой цветок нужен."}},
     {{"День выдался долгим.", "В теплице появится гортензия."}}},
    {{{"Восьмое июня. До праздника", "остался один день. Помогите", "украсить площадь и фонтан."}},
     {{"Площадь почти готова.", "Вечером посадим лаванду."}}},
    {{{"Девятое июня, день праздника!", "Последние корзины ждут", "на ленте. Вперёд!"}},
     {{"Вот и всё! Вечером в теплице", "расцветёт наперстянка."}}},
};

// The tip pages' lines are drawn in this font.
constexpr size_t tipLineFont = 1;

// A tip page: title, then up to four lines of about 48 characters under a 256 x 128 picture.
struct TipPage {
    // The title becomes a token of its own, written ahead of the picture lines, so it is not
    // counted among the page's lines.
    const char* title;
    Page lines;
};
// The name serves as the .ini file's stem and, with tipPictureType appended, as the picture's file
// name. TipArt.cpp builds its sheet names the same way from the same names.
struct Tip {
    const char* name;
    std::vector<TipPage> pages;
};

// Every tip has one page except "order", which has two. If any line is too wide for the frame,
// TipTextAnchor throws while these are written, which stops the build.
const Tip tips[] = {
    {"tip_swap",
     {{"Меняйте цветы местами",
       {"Поменяйте местами два соседних цветка,", "чтобы собрать три одинаковых в ряд",
        "или в столбец. Собранные цветы исчезают,", "а сверху падают новые."}}}},
    {"tip_baskets",
     {{"Корзины на ленте",
       {"Корзины едут по ленте. На ярлыке написано,", "какие цветы и сколько их нужно.",
        "Собирайте эти цветы, пока корзина", "не доехала до конца ленты."}}}},
    {"tip_bonus",
     {{"Бонусные цветы",
       {"Соберите четыре или пять цветов сразу,", "и появится бонусный цветок. Соберите его",
        "в ряду, и он уберёт с поля много цветов."}}}},
    {"tip_places",
     {{"Корзины на местах",
       {"Теперь корзины стоят на своих местах.", "Наполните их, пока идут часы в углу."}}}},
    {"tip_powerups",
     {{"Подарки сада",
       {"Иногда на клетках появляются подарки.", "Соберите цветок на такой клетке,",
        "и подарок сработает. Но ждёт он недолго!"}}}},
    {"tip_layers",
     {{"Слои дёрна",
       {"Некоторые клетки покрыты дёрном.", "Соберите цветы на такой клетке,",
        "чтобы снять слой. Снимите все слои!"}}}},
    {"tip_horn",
     {{"Цветочный горн", {"Горн выдувает на поле цветы,", "которые нужны корзинам."}}}},
    {"tip_scissors",
     {{"Садовые ножницы",
       {"За собранные цветы вы получаете ножницы.", "Щёлкните по ним, а потом по клетке,",
        "чтобы срезать цветы вокруг неё."}}}},
    {"tip_timer",
     {{"Корзины ждут недолго",
       {"У корзины на месте есть свой срок.", "Полоска под ней показывает,", "сколько времени осталось."}}}},
    {"tip_stones",
     {{"Камни",
       {"Камни нельзя собрать в ряд.", "Опустите их к нижнему краю поля,",
        "и они уйдут. Бонусы тоже их убирают."}}}},
    {"tip_two_columns",
     {{"Два ряда мест", {"Корзины стоят и слева, и справа.", "Следите за обеими сторонами!"}}}},
    {"tip_frozen",
     {{"Ледяные цветы",
       {"Замёрзший цветок нельзя передвинуть.", "Соберите его в ряду с такими же,", "и лёд растает."}}}},
    {"tip_two_conveyors",
     {{"Две ленты", {"Сегодня корзины едут по двум лентам.", "Успевайте наполнить обе!"}}}},
    {"tip_effects",
     {{"Сила бонусов",
       {"Цель уровня: бонусные эффекты.", "Собирайте бонусные цветы в ряды,", "чтобы они сработали."}}}},
    {"tip_tornado",
     {{"Вихрь", {"Подарок-вихрь подхватывает цветы", "со всего поля и перемешивает их."}}}},
    {"tip_chains",
     {{"Цепочки",
       {"Если после хода упавшие цветы", "снова сложились в ряд, это цепочка.",
        "Соберите нужное число цепочек!"}}}},
    {"tip_target",
     {{"Особый цветок",
       {"На панели внизу показан цветок,", "который нужно собрать.", "Собирайте только его!"}}}},
    {"relax",
     {{"Спокойный режим",
       {"Без часов и спешки:", "корзины ждут сколько нужно.", "Включить? Выключается в настройках."}}}},
    {"order",
     {{"Орден сада",
       {"В конце каждого дня вы получаете орден:", "медный, серебряный или золотой."}},
      {"Как получить золото",
       {"За каждый уровень даются награды:", "быстрые крылья, щедрый сад и другие.",
        "Соберите 7 наград за день, и будет серебро,", "а за 13 наград вы получите золото."}}}},
};

// Picture centre of every tip page and the top of its text (coordinates of a frame at (144, 40)). The
// picture's sheet is centred on the screen's middle (y 237 + 63.5), where the tip frame stands, so its
// garlands reach the tallest board's rows above and below the frame; its card stands as a lone card
// centred at (400, 280) did.
constexpr const char* tipPicture = "400 237";
// The frame spans x 144 to 656. The text's x is derived from this span in TipTextAnchor, while its
// top, y 210, is the same on every page.
constexpr int tipFrameX = 144, tipFrameWidth = 512, tipTextTop = 210;
// The least room beside the text: the frame's rim and a margin inside it.
constexpr float tipTextMargin = 36;

// The page's lines start where their block stands centred in the frame, as the title and picture do.
std::string TipTextAnchor(const TipPage& page)
{
    // The block is centred by its widest line in the tip font, so every line shares one left edge.
    float widest = 0;
    for (const char* line : page.lines)
        widest = std::max(widest, TextWidth(tipLineFont, line));
    // The widest line allowed is 512 - 2 * 36 = 440 units. A wider one throws, and the page's
    // title in the message shows which page failed.
    if (widest > tipFrameWidth - 2 * tipTextMargin)
        throw std::runtime_error(std::string("tip text too wide for its frame: ") + page.title);
    // Take a widest line of 400: (512 - 400) / 2 = 56, so left = 200. For 401 the half is 55.5,
    // which std::lround rounds away from zero to 56.
    const int left = tipFrameX + static_cast<int>(std::lround((tipFrameWidth - widest) / 2));
    // The anchor is written as "x y", for example "200 210".
    return std::to_string(left) + " " + std::to_string(tipTextTop);
}

// The font index is written as a plain number ahead of the line's token.
struct Credit {
    int font;
    const char* line;
};
// There are two pages, and each opens with a font-5 heading. They have 7 and 6 entries, and
// WriteStoryTexts writes those counts in the file's header.
const std::vector<Credit> creditsPages[2] = {
    {{5, "Бриндлмур"},
     {2, "Игра и движок"},
     {1, "Команда Quorvane"},
     {2, "Графика, звуки и тексты"},
     {1, "созданы нашими инструментами"},
     {2, "Спасибо"},
     {1, "всем, кто играет!"}},
    {{5, "Благодарности"},
     {1, "Шрифты DejaVu (свободная лицензия)"},
     {1, "SDL2, Mesa, libjpeg-turbo"},
     {1, "libvorbis, FreeType, cairo"},
     {2, "Спасибо авторам"},
     {1, "свободных программ!"}},
};

// Comics captions, one block per panel, drawn inside the panel's top-left corner.
struct Panel {
    // These are the panel's own corner coordinates. WriteStoryTexts shifts them by +14 in x and
    // -22 in y to place the caption.
    int left, top;
    Page lines;
};
// The four comics have 3, 4, 4 and 5 panels. The comic index and the panel index together name
// each caption file.
const std::vector<Panel> comics[4] = {
    {{40, 560, {"Июнь. Маленький поезд", "привозит вас в Бриндлмур."}},
     {410, 560, {"У калитки машет бабушка", "Марта: «Наконец-то!»"}},
     {120, 290, {"Её теплица стоит", "наполовину пустой."}}},
    {{40, 560, {"Марта повредила запястье", "и не может работать в саду."}},
     {410, 560, {"А заказы на цветы", "всё приходят и приходят."}},
     {40, 290, {"«Поможешь мне, дружок?»"}},
     {410, 290, {"Во дворе на ленте", "ждут плетёные корзины."}}},
    {{40, 560, {"Девятого июня в деревне", "большой праздник цветов."}},
     {410, 560, {"Марта вешает на доску", "календарь июня."}},
     {40, 290, {"Каждый вечер в теплице", "будем сажать новый цветок."}},
     {410, 290, {"«Ну что, начнём!»"}}},
    {{30, 570, {"Письмо от мэра: вся площадь", "должна цвести к празднику!"}},
     {410, 570, {"Соседи несут свои корзины."}},
     {30, 310, {"Работаем до темноты", "при свете фонарей."}},
     {280, 310, {"Ночью теплица светится,", "как фонарик."}},
     {530, 310, {"Осталось всего два дня!"}}},
};

} // namespace

void WriteStoryTexts(DataTree& tree)
{
    // The paths use backslash separators, and every story file goes under a ru folder.
    const std::string stageText = "data\\gui\\stage_screen\\text\\ru\\";
    // The bound 9 matches the size of days, so every day gets its own file.
    for (int day = 0; day < 9; ++day) {
        std::vector<std::string> lines;
        AddPages(lines, days[day].intro);
        AddPages(lines, days[day].outro);
        tree.WriteText(stageText + "text" + std::to_string(day) + ".ini", lines);
    }
    // This one vector is reused for every file below. Before each write it is either cleared or
    // assigned afresh.
    std::vector<std::string> lines;
    // Shown on the way back to the calendar as well as at a new game: it promises nothing a level may lack.
    AddPages(lines, {{"Снова за работу!", "Цветы ждут садовника.", "Нажмите «Начать»."}});
    tree.WriteText(stageText + "new.ini", lines);
    // Without the clear, game_complete.ini would start with new.ini's page.
    lines.clear();
    // These are two pages, passed as one group with a page count of 2.
    AddPages(lines, {{"Праздник на площади удался!", "Весь Бриндлмур утопает", "в цветах."},
                     {"Марта дарит вам золотой ключ", "от теплицы. Спасибо", "за помощь, садовник!"}});
    tree.WriteText(stageText + "game_complete.ini", lines);

    for (const Tip& tip : tips) {
        // The assignment throws away the previous tip's lines and starts this file with its page
        // count.
        lines = {std::to_string(tip.pages.size())};
        for (const TipPage& page : tip.pages) {
            // Each page writes, in this order: title token, picture centre, picture name with its
            // opacity name, text anchor, line count, and line tokens.
            lines.push_back(Token(page.title));
            lines.push_back(tipPicture);
            const std::string picture = std::string(tip.name) + tipPictureType;
            // The picture name is written next to the name Formats::OpacityName gives for it, on
            // one line.
            lines.push_back(picture + " " + Formats::OpacityName(picture));
            // This call can throw when a line is too wide, which ends the build before this tip's
            // file is written.
            lines.push_back(TipTextAnchor(page));
            lines.push_back(std::to_string(page.lines.size()));
            for (const char* line : page.lines)
                lines.push_back(Token(line));
        }
        tree.WriteText(std::string("data\\gui\\tip_window\\text\\ru\\") + tip.name + ".ini", lines);
    }

    // The header holds both page sizes, "7 6". Both pages' entries then follow with no separator,
    // so the reader splits them by these counts.
    lines = {std::to_string(creditsPages[0].size()) + " " + std::to_string(creditsPages[1].size())};
    for (const auto& page : creditsPages)
        for (const Credit& credit : page)
            lines.push_back(std::to_string(credit.font) + " " + Token(credit.line));
    tree.WriteText("data\\gui\\credits\\ru\\credits.ini", lines);

    for (int n = 0; n < 4; ++n)
        for (size_t m = 0; m < comics[n].size(); ++m) {
            const Panel& panel = comics[n][m];
            // Each caption file holds a fixed "1", the shifted anchor, the line count and the line
            // tokens. Panel (40, 560), for example, is anchored at "54 538".
            lines = {"1", std::to_string(panel.left + 14) + " " + std::to_string(panel.top - 22),
                     std::to_string(panel.lines.size())};
            for (const char* line : panel.lines)
                lines.push_back(Token(line));
            // Comic 3's fifth panel, for example, is written as comics_3_pic_4.ini.
            tree.WriteText("data\\gui\\comics\\text\\ru\\comics_" + std::to_string(n) + "_pic_" + std::to_string(m) +
                               ".ini",
                           lines);
        }

    // Scene models; one group per day {count, prerequisite flower, flowers}; flowers with their layers.
    lines = {"4 house_back.mlf house_beds.mlf house_plants.mlf house_light.mlf", "9"};
    // Each group line gives a count of 1, the previous day and the day. Day 0 gives "1 -1 0" and
    // day 3 gives "1 2 3".
    for (int day = 0; day < 9; ++day)
        lines.push_back("1 " + std::to_string(day - 1) + " " + std::to_string(day));
    // A second count of 9 introduces the flower list, one model per day.
    lines.push_back("9");
    for (int day = 0; day < 9; ++day)
        lines.push_back("flower_" + std::to_string(day) + ".mlf " + std::to_string(day));
    tree.WriteText("data\\backgrounds\\flower_house\\flower_house.ini", lines);
}

} // namespace DataBuild
