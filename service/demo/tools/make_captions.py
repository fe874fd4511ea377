#!/usr/bin/env python3
"""Writes data/captions.tsv: every caption of the app in English and Arabic.

The texts live here because the profile labels, units and answers repeat on the home,
favourites, messages and profile-details screens; the committed TSV is the data the library
embeds. Run after editing: python3 service/demo/tools/make_captions.py
In the TSV a line break inside a text is written as the two characters backslash and n.
"""
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "captions.tsv")

TITLE = ("Velk", "فيلك")
OK = ("OK", "موافق")
CANCEL = ("Cancel", "إلغاء")
YES = ("Yes", "نعم")
NO = ("No", "لا")
SAVE = ("Save", "حفظ")
NEXT = ("Next", "التالي")
STEP = ("Step", "الخطوة")
YEARS = ("years", "سنة")
CM = ("cm", "سم")
KG = ("kg", "كغ")
TIMES = ("times", "مرة")
MALE = ("Male", "ذكر")
FEMALE = ("Female", "أنثى")
NOT_GIVEN = ("Not specified", "غير محدد")

# insertMsg refusals: 2 one of the two members has blocked the other, 3 the recipient accepts
# no messages, 4 the recipient accepts no messages from members of the same gender, 5 the
# sender's or the recipient's account is deleted.
REFUSED = {
    2: ("Sorry, messages between you and this member are blocked.",
        "عذرًا، المراسلة بينك وبين هذا العضو محظورة."),
    3: ("This member has paused messages for now. Please try again later.",
        "أوقف هذا العضو استقبال الرسائل مؤقتًا. حاول لاحقًا من فضلك."),
    4: ("This member accepts messages from the other gender only.",
        "هذا العضو يستقبل الرسائل من الجنس الآخر فقط."),
    5: ("The message could not be sent because the account is no longer active.",
        "تعذّر إرسال الرسالة لأن الحساب لم يعد فعّالًا."),
}

# The 56 rows of a member's profile page, in page order.
PROFILE_ROWS = [
    ("Name", "الاسم"),
    ("About me", "نبذة عني"),
    ("Age", "العمر"),
    ("Gender", "الجنس"),
    ("Marital status", "الحالة الاجتماعية"),
    ("Has children", "وجود أطفال"),
    ("Wants children", "الرغبة في الإنجاب"),
    ("Income", "الدخل"),
    ("Owns a business", "امتلاك عمل خاص"),
    ("Job", "العمل"),
    ("Owns a car", "امتلاك سيارة"),
    ("Owns a home", "امتلاك منزل"),
    ("Education", "التعليم"),
    ("Smoking", "التدخين"),
    ("Religion", "الديانة"),
    ("Height", "الطول"),
    ("Weight", "الوزن"),
    ("Body type", "بنية الجسم"),
    ("Hijab", "الحجاب"),
    ("Hijab is important", "أهمية الحجاب"),
    ("Body hair", "شعر الجسم"),
    ("Upper and lower body", "الجزء العلوي والسفلي من الجسم"),
    ("Belly", "البطن"),
    ("Tattoos", "الوشم"),
    ("Hair colour", "لون الشعر"),
    ("Hair length", "طول الشعر"),
    ("Skin colour", "لون البشرة"),
    ("Eye colour", "لون العينين"),
    ("Health", "الحالة الصحية"),
    ("Country of residence", "بلد الإقامة"),
    ("Nationality", "الجنسية"),
    ("Other nationality", "جنسية أخرى"),
    ("Family (hamula)", "العائلة (الحمولة)"),
    ("School of thought (madhhab)", "المذهب"),
    ("Open to another nationality", "قبول جنسية أخرى"),
    ("Open to polygamy", "قبول تعدد الزوجات"),
    ("Open to misyar marriage", "قبول زواج المسيار"),
    ("Outlook", "درجة الانفتاح"),
    ("Clothing style", "أسلوب اللباس"),
    ("Tidiness", "الترتيب"),
    ("Enjoys music", "حب الموسيقى"),
    ("Enjoys films", "حب الأفلام"),
    ("Enjoys reading", "حب القراءة"),
    ("Follows the news", "متابعة الأخبار"),
    ("Enjoys travel", "حب السفر"),
    ("Likes pets", "حب الحيوانات الأليفة"),
    ("Favourite pets", "الحيوانات المفضلة"),
    ("Enjoys walking", "حب المشي"),
    ("Sports", "الرياضة"),
    ("Video games", "ألعاب الفيديو"),
    ("Favourite colour", "اللون المفضل"),
    ("Favourite food", "الطعام المفضل"),
    ("Reported by members", "بلاغات الأعضاء"),
    ("Blocked by members", "حظر من الأعضاء"),
    ("Profile views", "مشاهدات الملف"),
    ("Added to favourites", "الإضافة إلى المفضلة"),
]
assert len(PROFILE_ROWS) == 56

TERMS = (
    "Welcome to Velk, a place for people who are serious about marriage.\\n\\n"
    "By using Velk you agree to these terms:\\n"
    "1. You are at least 18 years old and looking for marriage, not for casual dating.\\n"
    "2. Everything you write about yourself is true, and the photo you upload is your own.\\n"
    "3. You treat every member with respect. Insults, harassment, indecent content and "
    "requests for money are not allowed.\\n"
    "4. You do not share another member's photos, messages or details outside Velk.\\n"
    "5. Meet for the first time in a public place and involve your family where you can.\\n"
    "6. Report any member who breaks these rules. We may suspend or delete an account that "
    "does.\\n"
    "7. Velk introduces members to each other; it does not check their identity and is not "
    "responsible for what members say or do.\\n\\n"
    "Your profile is shown to other members together with the distance between you. You can "
    "hide yourself from members of your own gender, stop messages at any time, and delete "
    "your account in the settings.\\n\\n"
    "We wish you a blessed search.",
    "مرحبًا بك في فيلك، المكان المخصّص للجادّين في البحث عن الزواج.\\n\\n"
    "باستخدامك فيلك فإنك توافق على الشروط التالية:\\n"
    "1. عمرك 18 عامًا على الأقل وتبحث عن الزواج لا عن التعارف العابر.\\n"
    "2. كل ما تكتبه عن نفسك صحيح، والصورة التي ترفعها هي صورتك.\\n"
    "3. تعامل جميع الأعضاء باحترام، ويُمنع السبّ والمضايقة والمحتوى غير اللائق وطلب المال.\\n"
    "4. لا تنشر صور الأعضاء الآخرين أو رسائلهم أو بياناتهم خارج فيلك.\\n"
    "5. اجعل اللقاء الأول في مكان عام وأشرك عائلتك ما استطعت.\\n"
    "6. أبلغ عن أي عضو يخالف هذه الشروط، ويحق لنا إيقاف أو حذف حساب المخالف.\\n"
    "7. يعرّف فيلك الأعضاء ببعضهم، ولا يتحقق من هوياتهم، وليس مسؤولًا عمّا يقوله الأعضاء "
    "أو يفعلونه.\\n\\n"
    "يظهر ملفك للأعضاء الآخرين مع المسافة بينكم، ويمكنك إخفاء نفسك عن أعضاء من جنسك وإيقاف "
    "الرسائل في أي وقت وحذف حسابك من الإعدادات.\\n\\n"
    "نتمنى لك بحثًا موفقًا ومباركًا.",
)

# Steps of the attribute editor (the member's own profile), partner preferences and search.
ATTRIBUTE_STEPS = [
    ("Your gender", "جنسك"),
    ("Your marital status", "حالتك الاجتماعية"),
    ("Do you have children?", "هل لديك أطفال؟"),
    ("Would you like to have children?", "هل ترغب في الإنجاب؟"),
    ("Your income", "دخلك"),
    ("Do you own a business?", "هل تملك عملًا خاصًا؟"),
    ("Do you own a car?", "هل تملك سيارة؟"),
    ("Do you own a home?", "هل تملك منزلًا؟"),
    ("Your education", "مستواك التعليمي"),
    ("Do you smoke?", "هل تدخّن؟"),
    ("Your religion", "ديانتك"),
    ("Your body type", "بنية جسمك"),
    ("Do you wear hijab?", "هل ترتدين الحجاب؟"),
    ("Does hijab matter to you?", "هل الحجاب مهم بالنسبة لك؟"),
    ("Do you have much body hair?", "هل لديك شعر كثيف في الجسم؟"),
    ("Your belly", "شكل بطنك"),
    ("Do you have tattoos?", "هل لديك وشم؟"),
    ("Your hair colour", "لون شعرك"),
    ("Your hair length", "طول شعرك"),
    ("Your skin colour", "لون بشرتك"),
    ("Your eye colour", "لون عينيك"),
    ("Would you accept a partner of another nationality?", "هل تقبل شريكًا من جنسية أخرى؟"),
    ("Do you accept polygamy?", "هل تقبل بتعدد الزوجات؟"),
    ("Do you accept a misyar marriage?", "هل تقبل بزواج المسيار؟"),
    ("How conservative or liberal are you?", "ما مدى محافظتك أو انفتاحك؟"),
    ("How tidy are you?", "ما مدى حبك للترتيب؟"),
    ("Do you enjoy music?", "هل تحب الموسيقى؟"),
    ("Do you enjoy films?", "هل تحب الأفلام؟"),
    ("Do you enjoy reading?", "هل تحب القراءة؟"),
    ("Do you follow the news?", "هل تتابع الأخبار؟"),
    ("Do you enjoy travelling?", "هل تحب السفر؟"),
    ("Do you like pets?", "هل تحب الحيوانات الأليفة؟"),
    ("Do you enjoy walking?", "هل تحب المشي؟"),
    ("Your favourite colour", "لونك المفضل"),
]
assert len(ATTRIBUTE_STEPS) == 34

PREFERENCE_STEPS = [
    ("Your partner's gender", "جنس الشريك"),
    ("Your partner's marital status", "الحالة الاجتماعية للشريك"),
    ("Would you accept a partner who has children?", "هل تقبل شريكًا لديه أطفال؟"),
    ("Should your partner want children?", "هل تريد شريكًا يرغب في الإنجاب؟"),
    ("Your partner's income", "دخل الشريك"),
    ("Should your partner own a business?", "هل تفضّل شريكًا يملك عملًا خاصًا؟"),
    ("Should your partner own a car?", "هل تفضّل شريكًا يملك سيارة؟"),
    ("Should your partner own a home?", "هل تفضّل شريكًا يملك منزلًا؟"),
    ("Your partner's education", "المستوى التعليمي للشريك"),
    ("Your partner's smoking", "التدخين لدى الشريك"),
    ("Your partner's religion", "ديانة الشريك"),
    ("Your partner's hijab", "حجاب الشريكة"),
    ("Your partner's belly", "شكل بطن الشريك"),
    ("Would you accept a partner with tattoos?", "هل تقبل شريكًا لديه وشم؟"),
    ("Your partner's skin colour", "لون بشرة الشريك"),
    ("Would you accept a partner of another nationality?", "هل تقبل شريكًا من جنسية أخرى؟"),
    ("Should your partner accept polygamy?", "هل تريد شريكًا يقبل بتعدد الزوجات؟"),
    ("Should your partner accept a misyar marriage?", "هل تريد شريكًا يقبل بزواج المسيار؟"),
    ("Your partner's outlook", "درجة انفتاح الشريك"),
    ("Your partner's tidiness", "ترتيب الشريك"),
    ("Should your partner like pets?", "هل تريد شريكًا يحب الحيوانات الأليفة؟"),
]
assert len(PREFERENCE_STEPS) == 21

SEARCH_STEPS = [
    ("Search by gender", "البحث حسب الجنس"),
    ("Search by marital status", "البحث حسب الحالة الاجتماعية"),
    ("Members who have children?", "أعضاء لديهم أطفال؟"),
    ("Members who want children?", "أعضاء يرغبون في الإنجاب؟"),
    ("Search by income", "البحث حسب الدخل"),
    ("Members who own a business?", "أعضاء يملكون عملًا خاصًا؟"),
    ("Members who own a car?", "أعضاء يملكون سيارة؟"),
    ("Members who own a home?", "أعضاء يملكون منزلًا؟"),
    ("Search by education", "البحث حسب التعليم"),
    ("Search by smoking", "البحث حسب التدخين"),
    ("Search by religion", "البحث حسب الديانة"),
    ("Search by hijab", "البحث حسب الحجاب"),
    ("Search by belly", "البحث حسب شكل البطن"),
    ("Members with tattoos?", "أعضاء لديهم وشم؟"),
    ("Search by skin colour", "البحث حسب لون البشرة"),
    ("Members open to another nationality?", "أعضاء يقبلون جنسية أخرى؟"),
    ("Members open to polygamy?", "أعضاء يقبلون تعدد الزوجات؟"),
    ("Members open to misyar marriage?", "أعضاء يقبلون زواج المسيار؟"),
    ("Search by outlook", "البحث حسب درجة الانفتاح"),
    ("Search by tidiness", "البحث حسب الترتيب"),
    ("Members who like pets?", "أعضاء يحبون الحيوانات الأليفة؟"),
]
assert len(SEARCH_STEPS) == 21

captions = {}


def put(screen, phrase, text):
    key = (screen, phrase)
    assert key not in captions, key
    captions[key] = text


def member_page(screen, first_unit, gender_at, age_at, none_at, yes_at, label_base, count_at):
    """The phrases that the profile page of a member uses on one screen."""
    put(screen, count_at, TIMES)
    put(screen, first_unit, CM)
    put(screen, first_unit + 1, KG)
    for i, g in enumerate((MALE, FEMALE, NOT_GIVEN)):
        put(screen, gender_at + i, g)
    put(screen, age_at, YEARS)
    if none_at is not None:
        put(screen, none_at, NOT_GIVEN)
    put(screen, yes_at, YES)
    put(screen, yes_at + 1, NO)
    for row, label in enumerate(PROFILE_ROWS, start=1):
        put(screen, label_base + row, label)


# 1 login
put(1, 1, ("Signing you in...", "جاري تسجيل الدخول..."))
put(1, 7, ("We could not sign you in right now. Please check your connection and open Velk "
           "again.", "تعذّر تسجيل دخولك الآن. تحقّق من اتصالك ثم افتح فيلك من جديد."))
put(1, 8, ("Welcome back!", "أهلًا بعودتك!"))
put(1, 12, TITLE)
put(1, 14, OK)
put(1, 21, ("Your account was deleted. Would you like to reactivate it now?",
            "تم حذف حسابك. هل تريد إعادة تفعيله الآن؟"))
put(1, 22, ("Not now", "ليس الآن"))
# Numbers of our own: the alert of a change the service refused, shown by any screen.
put(1, 30, ("Not saved", "لم يتم الحفظ"))
put(1, 31, ("The change was not saved. Please try again later.",
            "لم يتم حفظ التغيير. يرجى المحاولة لاحقاً."))
put(1, 32, OK)

# 3 home: menu, header, cards, profile page, actions
put(3, 1, ("Change language", "تغيير اللغة"))
put(3, 2, ("Terms of use", "شروط الاستخدام"))
put(3, 3, ("My favourites", "المفضلة"))
put(3, 4, ("Contact us", "اتصل بنا"))
put(3, 5, ("Sign out", "تسجيل الخروج"))
put(3, 6, ("Sign out of Velk on this phone?", "هل تريد تسجيل الخروج من فيلك على هذا الهاتف؟"))
put(3, 7, TITLE)
put(3, 8, OK)
put(3, 9, CANCEL)
put(3, 11, ("Reload the app and clear its cache", "إعادة تحميل التطبيق ومسح الملفات المؤقتة"))
put(3, 12, ("Hello", "مرحبًا"))
put(3, 13, ("Settings", "الإعدادات"))
put(3, 14, ("Welcome! Sign in to meet members", "أهلًا بك! سجّل الدخول لتتعرّف على الأعضاء"))
put(3, 18, ("Your message has been sent.", "تم إرسال رسالتك."))
put(3, 19, REFUSED[2])
put(3, 20, REFUSED[3])
member_page(3, first_unit=16, gender_at=21, age_at=15, none_at=None, yes_at=24, label_base=25,
            count_at=82)
put(3, 83, ("Added to your favourites.", "تمت الإضافة إلى المفضلة."))
put(3, 84, ("Removed from your favourites.", "تمت الإزالة من المفضلة."))
put(3, 85, ("(my profile)", "(ملفي الشخصي)"))
put(3, 89, ("km", "كم"))
put(3, 90, ("This member prefers not to be contacted by members of the same gender.",
            "يفضّل هذا العضو ألا يتواصل معه أعضاء من الجنس نفسه."))
put(3, 92, ("members", "عضو"))
put(3, 93, ("Message", "مراسلة"))
put(3, 94, ("Profile", "الملف"))
put(3, 95, ("Member since", "عضو منذ"))
# The list options: members online now, of the member's nationality, living in the
# member's country of residence.
put(3, 96, ("Online now", "المتصلون الآن"))
put(3, 97, ("My nationality", "من جنسيتي"))
put(3, 98, REFUSED[4])
put(3, 99, REFUSED[5])
# A number of our own: the button of a text announcement, "Ok" in English as before.
put(3, 110, ("Ok", "موافق"))
put(3, 102, ("Block this member? You will no longer see each other, and neither of you can "
             "send messages to the other.",
             "هل تريد حظر هذا العضو؟ لن يرى أحدكما الآخر ولن تتمكنا من تبادل الرسائل."))
put(3, 103, ("The member has been blocked.", "تم حظر العضو."))
put(3, 104, ("Block", "حظر"))
put(3, 105, ("In my country", "في بلد إقامتي"))
put(3, 109, ("Pause messages", "إيقاف الرسائل"))

# 5 contact
put(5, 1, ("Contact us", "اتصل بنا"))
put(5, 2, ("Chat with our team on WhatsApp:", "تحدّث مع فريقنا عبر واتساب:"))
put(5, 3, CANCEL)
put(5, 4, ("Open WhatsApp", "فتح واتساب"))
put(5, 7, ("There is no e-mail account on this phone. Please write to us from another "
           "device.", "لا يوجد حساب بريد إلكتروني على هذا الهاتف. راسلنا من جهاز آخر من فضلك."))
put(5, 8, OK)
put(5, 9, ("Share Velk with a friend", "شارك فيلك مع صديق"))
put(5, 10, ("Visit our website", "زر موقعنا الإلكتروني"))
put(5, 11, ("WhatsApp support", "الدعم عبر واتساب"))
put(5, 12, ("E-mail us", "راسلنا بالبريد الإلكتروني"))

# 6 profile hub
put(6, 1, ("My profile", "ملفي الشخصي"))
put(6, 24, ("GPS", "الموقع"))  # a number of our own: the label under the position control
put(6, 10, SAVE)
put(6, 18, ("My details", "بياناتي"))
put(6, 19, ("My attributes", "صفاتي"))
put(6, 20, ("Partner preferences", "مواصفات شريك الحياة"))
put(6, 21, TITLE)
put(6, 22, ("Your location has been saved. Members near you will now see how far away you "
            "are.", "تم حفظ موقعك. سيرى الأعضاء القريبون منك المسافة بينكم."))
put(6, 23, OK)

# 9 messages
put(9, 1, ("Messages", "الرسائل"))
put(9, 3, TITLE)
put(9, 4, ("Delete this conversation from your phone?", "هل تريد حذف هذه المحادثة من هاتفك؟"))
put(9, 5, YES)
put(9, 6, NO)
put(9, 8, ("Write a message...", "اكتب رسالة..."))
put(9, 9, ("Block this member? They will no longer be able to message you.",
           "هل تريد حظر هذا العضو؟ لن يتمكن من مراسلتك بعد الآن."))
put(9, 10, ("Report this member for inappropriate behaviour?",
            "هل تريد الإبلاغ عن هذا العضو بسبب سلوك غير لائق؟"))
put(9, 11, ("The member has been blocked.", "تم حظر العضو."))
put(9, 12, OK)
put(9, 13, ("Thank you. Our team will review your report.", "شكرًا لك، سيراجع فريقنا بلاغك."))
# On this screen "yes" shares its number with the no-birth-year text; a birth year of 0
# hides the age row, so the number is only ever shown as "yes".
member_page(9, first_unit=17, gender_at=19, age_at=22, none_at=None, yes_at=23, label_base=24,
            count_at=16)
put(9, 81, ("Profile", "الملف"))
put(9, 82, ("Report", "إبلاغ"))
put(9, 83, ("Delete", "حذف"))
put(9, 84, ("Block", "حظر"))
put(9, 85, ("Record a voice note of up to 20 seconds?",
            "هل تريد تسجيل رسالة صوتية مدتها حتى 20 ثانية؟"))
put(9, 86, ("Record", "تسجيل"))
put(9, 87, CANCEL)
put(9, 90, ("My natural voice", "صوتي الطبيعي"))
for code, phrase in ((2, 91), (3, 92), (4, 93), (5, 94)):
    put(9, phrase, REFUSED[code])
put(9, 98, ("You are invited to a video call. Join now?",
            "لقد تلقيت دعوة إلى مكالمة فيديو. هل تريد الانضمام الآن؟"))
put(9, 99, ("All conversations", "كل المحادثات"))
put(9, 100, ("This device has no microphone, so voice notes cannot be recorded here.",
             "لا يوجد ميكروفون في هذا الجهاز، لذا لا يمكن تسجيل رسائل صوتية هنا."))
# Numbers of our own: the labels of a new emote and of a new voice note in a thread.
put(9, 101, ("New emote tap to play", "رمز تعبيري جديد، اضغط للتشغيل"))
put(9, 102, ("New audio tap to play", "رسالة صوتية جديدة، اضغط للاستماع"))

# 11 favourites: the home screen's card and page texts under the same numbers
put(11, 1, ("My favourites", "المفضلة"))
put(11, 7, TITLE)
put(11, 8, OK)
put(11, 9, CANCEL)
put(11, 18, ("Your message has been sent.", "تم إرسال رسالتك."))
put(11, 19, REFUSED[2])
put(11, 20, REFUSED[3])
member_page(11, first_unit=16, gender_at=21, age_at=15, none_at=None, yes_at=24, label_base=25,
            count_at=82)
put(11, 83, ("Added to your favourites.", "تمت الإضافة إلى المفضلة."))
put(11, 84, ("Removed from your favourites. They stay on this list until you open it again.",
             "تمت الإزالة من المفضلة، وسيبقى العضو في القائمة حتى تفتحها من جديد."))
put(11, 87, REFUSED[4])
put(11, 88, REFUSED[5])
put(11, 93, ("Message", "مراسلة"))
put(11, 94, ("Profile", "الملف"))

# 16 terms
put(16, 1, TERMS)
put(16, 2, ("I agree", "أوافق"))
put(16, 3, ("Terms of use", "شروط الاستخدام"))

# 17 profile details: labels follow the page rows (row r is phrase r + 1)
# except the birth-year row, which holds a year where the page shows an age.
for row, label in enumerate(PROFILE_ROWS, start=1):
    put(17, row + 1, ("Year of birth", "سنة الميلاد") if row == 3 else label)
put(17, 64, NOT_GIVEN)
put(17, 65, ("These are your details as other members see them. Tap the pencil beside a "
             "detail to edit it, or tap a flag to change your country or nationality.",
             "هذه بياناتك كما يراها الأعضاء الآخرون. اضغط على القلم بجانب أي معلومة لتعديلها، "
             "أو على العلم لتغيير بلدك أو جنسيتك."))
put(17, 66, ("My details", "بياناتي"))
put(17, 67, ("Got it", "حسنًا"))
put(17, 68, ("My attributes", "صفاتي"))
put(17, 69, SAVE)
put(17, 70, ("years old", "عامًا"))
put(17, 71, CM)
put(17, 72, KG)
put(17, 73, ("Country of residence", "بلد الإقامة"))
put(17, 74, ("Please enter the year you were born, for example 1994.",
             "يرجى إدخال سنة ميلادك، مثلاً 1994."))

# 18 attribute editor, 19 partner preferences, 22 search
for screen, steps in ((18, ATTRIBUTE_STEPS), (19, PREFERENCE_STEPS), (22, SEARCH_STEPS)):
    put(screen, 1, STEP)
    for n, title in enumerate(steps, start=1):
        put(screen, n + 1, title)
put(18, 36, YES)
put(18, 37, NO)
put(18, 38, NEXT)
put(18, 39, SAVE)
put(19, 23, YES)
put(19, 24, NO)
put(19, 25, NEXT)
put(19, 26, SAVE)
put(19, 27, ("Minimum height", "أقل طول"))
put(19, 28, ("Maximum height", "أقصى طول"))
put(19, 29, ("Minimum weight", "أقل وزن"))
put(19, 30, ("Maximum weight", "أقصى وزن"))
put(19, 31, CM)
put(19, 32, KG)
put(22, 23, YES)
put(22, 24, NO)
put(22, 25, NEXT)
put(22, 26, ("Show results", "عرض النتائج"))
put(22, 27, CM)
put(22, 28, KG)
put(22, 29, ("Minimum height", "أقل طول"))
put(22, 30, ("Maximum height", "أقصى طول"))
put(22, 31, ("Minimum weight", "أقل وزن"))
put(22, 32, ("Maximum weight", "أقصى وزن"))

# 20 nationality picker
put(20, 1, ("Country of residence", "بلد الإقامة"))
put(20, 2, ("Nationality", "الجنسية"))
put(20, 3, ("Other nationality", "جنسية أخرى"))
put(20, 4, SAVE)

# 21 settings
put(21, 1, ("Settings", "الإعدادات"))
put(21, 2, ("Notifications", "الإشعارات"))
put(21, 3, ("Show me the other gender only", "أظهر لي الجنس الآخر فقط"))
put(21, 4, ("Members of my gender may view my profile and message me",
            "يمكن لأعضاء من جنسي مشاهدة ملفي ومراسلتي"))
put(21, 5, SAVE)
put(21, 6, ("Delete my account", "حذف حسابي"))
put(21, 7, TITLE)
put(21, 8, ("Delete your account? Your profile will be hidden from everyone. You can "
            "reactivate it the next time you open Velk.",
            "هل تريد حذف حسابك؟ سيُخفى ملفك عن الجميع، ويمكنك إعادة تفعيله عند فتح فيلك في المرة "
            "القادمة."))
put(21, 9, YES)
put(21, 10, NO)
put(21, 11, ("Members from my country of residence only", "أعضاء من بلد إقامتي فقط"))
put(21, 12, ("Members of my nationality only", "أعضاء من جنسيتي فقط"))
put(21, 13, ("Unblock everyone I have blocked", "إلغاء حظر كل من حظرتهم"))

# 23 gender
put(23, 1, ("Woman", "امرأة"))
put(23, 2, ("Man", "رجل"))
put(23, 3, ("Tap the picture that describes you", "اضغط على الصورة التي تمثّلك"))


def main():
    with open(OUT, "w", encoding="utf-8", newline="\n") as out:
        out.write("# Lua_ID\tPhrase_ID\tEnglish\tArabic\n")
        out.write("# Generated by tools/make_captions.py; a line break is written as \\n.\n")
        for (screen, phrase), (en, ar) in sorted(captions.items()):
            assert "\t" not in en + ar and "\n" not in en + ar
            out.write(f"{screen}\t{phrase}\t{en}\t{ar}\n")


if __name__ == "__main__":
    main()
