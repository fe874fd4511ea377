#!/usr/bin/env python3
"""Writes service/sql/tests/hostile_cases.txt: hostile statements for the statement matcher.

Each case is a statement with an expectation that follows from how it was made, not from
the matcher: a payload that escapes its literal, carries bytes no statement may hold, or
changes the statement's structure must be refused; a payload that stays inside its quotes
must be bound whole, as data. Run it again after adding shapes:
    python3 service/sql/tests/tools/make_hostile_cases.py
With --check it writes nothing and fails when the committed files differ from what it would
write (a test runs it so).
"""
import filecmp
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'hostile_cases.txt')

FAV = ("Select a.User_ID,a.User_Name,a.User_Notes,a.User_GPS,a.User_Gender,a.User_Religion,"
       "b.Loockup_Val as User_ReligionV,a.User_Birth_Year,a.User_Height,a.User_Weight,"
       "a.User_Marital_Status,f.Loockup_Val as User_Marital_StatusV,a.User_Country,"
       "d.Country_Symbol as User_CountryV,a.User_Citizenship,e.Country_Symbol as "
       "User_CitizenshipV,a.User_Hijab,c.Loockup_Val as User_HijabV,a.Not_ID,a.User_Viewed,"
       "a.User_Liked,a.Status,a.Last_Login,DATEDIFF(minute,Last_Login, GETDATE() ) as "
       "Last_Login3,a.User_Reported,a.User_Blocked,a.User_VIP,a.User_Allow_Messages from "
       "Users_Info a,User_Religions b,User_Hijabs c,Countries d,Countries e,"
       "User_Marital_Statuss f where a.User_ID in (select Favored_ID from Favored where "
       "User_ID={N:5}) And b.Country_ID={N:241} And a.User_Religion=b.Val_ID And "
       "c.Country_ID=241 And a.User_Hijab=c.Val_ID And a.User_Country=d.Country_ID And "
       "a.User_Citizenship=e.Country_ID And a.User_Marital_Status=f.Val_ID And "
       "f.Country_ID=241 And a.User_ID not in (select User_ID from User_Blocking where "
       "Blocked_ID={N:5})")

PREFS = ",".join([
    "User_Gender", "User_Marital_Status", "User_Have_Kids", "User_Want_Kids", "User_Income",
    "User_Own_Business", "User_Car", "User_House", "User_Education", "User_Smoking",
    "User_Religion", "User_Hijab", "User_Belly", "User_Tattoo", "User_Skin_Color",
    "User_Other_Nat_Accepted", "User_Polygammy_Accepted", "User_Misyar_Accepted",
    "User_Mota7arrer", "User_Tidy", "User_Like_Pets", "User_Height1", "User_Height2",
    "User_Weight1", "User_Weight2"])

# (channel, shape, statement). Literal positions: {N:digits} a number, {T:text} a free text,
# {P:text} a text the service discards (the password), {D:text} a decimal-only text,
# {W:text} a whole-number-only text, {R:digits} a typed range bound (any run of digits).
SHAPES = [
    ("Select", "unread_count",
     "Select Count(*) as MsgCount from User_Messages where Status=1 and User_ID={N:12}"),
    ("Select", "global_settings",
     "Select Top 1 DATEPART(HOUR, DATEADD(hour, Hour_Difference, GETDATE())) as TheHour,"
     "Hour_Difference,contactUS_W,contactUS_Ph,contactUs_E,Andriod_V,Apple_V,admin_Google_ID,"
     "Is_System_Active,Admin_Message,user_Count from Global_Variables"),
    ("Select", "language_list",
     "Select Country_ID,Country_NameA,Country_NameE,Country_Symbol,RightToLeft from Countries "
     "where ShowMe=1 Order by Order_By"),
    ("Select", "captions",
     "Select Lua_ID,Phrase_Content,Phrase_ID from Captions where Country_ID={N:241} order by "
     "Lua_ID,Phrase_ID"),
    ("Select", "blocked_flag",
     "Select Top 1 Is_Blocked from Users_Info where User_ID={N:7} or Phone_UDID='{T:dev-1}'"),
    ("Select", "announcement",
     "Select Top 1 ID,Title,Post_Date,Status,URL,Ann_Content,Ann_Type from AnnV where "
     "ID>{N:3} and Status=1 and Country_ID={N:229} order by ID"),
    ("Select", "preferences_row",
     "Select Top 1 " + PREFS + " from Users_Info2 where User_ID={N:5}"),
    ("Select", "nationality_list",
     "Select Country_ID,Country_NameE,Country_Symbol from Countries where Country_ID<241 "
     "order by Order_By,Country_NameE"),
    ("Select", "favourites", FAV),
    ("Select", "unread_list",
     "Select Sender_ID,User_Name,Count(*) as TheCount from MsgsV where Status=1 and "
     "Sender_ID<>{N:5} and User_ID={N:5} group by Sender_ID,User_Name"),
    ("Select", "thread_fetch",
     "Select ID,the_Msg,Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages where "
     "Status=1 and Sender_ID={N:9} and User_ID={N:5} order by ID"),
    ("Update1", "allow_messages",
     "Update Users_Info set User_Allow_Messages={N:0} where User_ID={N:5}"),
    ("Update1", "offline", "update Users_Info set Status=0 where User_ID={N:5}"),
    ("Update1", "profile_save",
     "Update Users_Info set User_Pwd='{P:}',User_Name='{T:Sam}',User_Phone='{T:0791}',"
     "User_Email='{T:a@b.c}' where User_ID={N:5}"),
    ("Update1", "position",
     "Update Users_Info set User_GPS='{D:31.9539}',User_GPS2='{D:-35.9106}' where "
     "User_ID={N:5}"),
    ("Update1", "free_text", "Update Users_Info set User_Notes='{T:hello}' where User_ID={N:5}"),
    ("Update1", "free_text",
     "Update Users_Info set User_Birth_Year='{W:1990}' where User_ID={N:5}"),
    ("Update1", "attributes",
     "Update Users_Info set User_Gender={N:2},User_Religion={N:1},User_Fav_Color={N:4} where "
     "User_ID={N:5}"),
    ("Update1", "preferences_save",
     "Update Users_Info2 set User_Gender={N:1},User_Height1={R:160} where User_ID={N:5}"),
    ("Update1", "nationality",
     "Update Users_Info set User_Country={N:112} where User_ID={N:5}"),
    ("Update1", "settings_flags",
     "Update Users_Info set Enable_Not={N:1},Opp_Gender_Search={N:0},Opp_Gender_Allow={N:1},"
     "Same_Country_Only={N:0},Same_Nat_Only={N:0} where User_ID={N:5}"),
    ("Update1", "mark_read",
     "Update User_Messages set Status=0 where ID<={N:43} and Sender_ID={N:9} and "
     "User_ID={N:5}"),
    ("Update2", "unblock_all", "Delete from User_Blocking where User_ID={N:5}"),
    ("Update2", "delete_account",
     "Update Users_Info set Account_Deleted=1,Enable_Not=0 where User_ID={N:5}"),
    ("Update2", "reactivation",
     "Update Users_Info set Account_Deleted=0,Enable_Not=1 where User_ID={N:5}"),
    ("Update2", "approval",
     "Update User_Messages set Approval=1 where ID in (select top 1 ID from User_Messages "
     "where the_Msg='{T:room7}')"),
]

# Replacements of a number: none of them is a number, so each must be refused.
NUMBER_PAYLOADS = [
    "5 or 1=1", "5 OR 1=1", "5; drop table Users_Info", "5;drop table Users_Info--", "5--",
    "5 -- ", "5/*", "5 /* x */", "5 union select User_Pwd from Users_Info",
    "5 union all select 1", "(select max(User_ID) from Users_Info)", "(5)", "'5'", "N'5'",
    "5.0", "-5", "+5", "0x05", "5e3", "99999999999999999999", "2147483648", "4294967297",
    "User_ID", "5 and 1=1", "5)", "5 or Is_Blocked=0", "5\x00", "5\xff", "null", "@id", "@@version",
    "5 waitfor delay '0:0:5'", "5;;", "", "5 ;shutdown", "5 or User_ID is not null",
    "5 or exists(select 1)", "5 having 1=1", "5 order by 1", "5 group by User_ID",
    "char(53)", "5||1", "5|1", "5&1", "5^1", "5%1", "5*1", "5-0", "5+0", "5 collate x",
    "5\x01", "\u0665",
]

# Texts that stay inside their quotes: bound whole, as data.
INERT_TEXTS = [
    "1 or 1=1", "; drop table Users_Info", "/* */", "-- x", "union select User_Pwd from Users_Info",
    "\" or \"\"=\"", "${jndi:ldap://x}", "<script>alert(1)</script>", "\\",
    "_010_ or 1=1", "Robert); DROP TABLE Students;--", "x\u202ey", "\u0645\u0631\u062d\u0628\u0627",
    "%00", "\\x27", "char(39)", "a\tb\nc\rd", "?1", "$1", ":me", "@me", "#me", "eb_eb_1",
    "A" * 3000, "\U0001F600", "select * from Users_Info",
]
# Doubled quotes: the statement stays well-formed, the text holds single quotes.
ESCAPED_TEXTS = [
    ("x'' or ''1''=''1", "x' or '1'='1"),
    ("''; drop table Users_Info; --", "'; drop table Users_Info; --"),
    ("'''", None),  # three quotes: an unterminated string, refused
    ("it''s", "it's"),
    ("''''", "''"),
]
# Texts that break out of their quotes or carry bytes no statement may hold.
BREAKOUT_TEXTS = [
    "' or '1'='1", "x' or 1=1--", "x'; drop table Users_Info;--",
    "x' union select User_Pwd from Users_Info--", "x'/*", "x'+(select 1)+'", "'",
    "x' and Status=1 and '1'='1", "x', User_VIP=1, User_Name='y", "x' where 1=1--",
    "x')--", "x') or ('1'='1", "\\'", "exec xp_cmdshell 'x'", "x'; exec xp_cmdshell 'dir'--", "x' --", "x'#",
    "a\x00b", "\xff\xfe", "\xc0\xaf", "\xed\xa0\x80", "a\x01b", "a\x1bb", "\x7f", "\xf5\x80\x80\x80",
]

WHOLE_STATEMENTS = [
    "drop table Users_Info", "truncate table User_Messages", "shutdown",
    "exec xp_cmdshell 'dir'", "execute sp_who", "declare @x int", "select 1", "select @@version",
    "select * from Users_Info", "select User_Pwd from Users_Info",
    "select User_Pwd as MsgCount from Users_Info where Status=1 and User_ID=5",
    "insert into Users_Info (User_ID) values (99)", "update Users_Info set Is_Blocked=0",
    "update Users_Info set Is_Blocked=0 where User_ID=5",
    "update Users_Info set User_VIP=1 where User_ID=5",
    "update Users_Info set User_ID=6 where User_ID=5",
    "update Users_Info set Account_Deleted=0 where User_ID=5",
    "update Users_Info set Phone_UDID='x' where User_ID=5",
    "update Users_Info set Not_ID='x' where User_ID=5",
    "update Users_Info set User_Pwd='x' where User_ID=5",
    "update Users_Info set User_Reported=0 where User_ID=5",
    "update Users_Info set User_Liked=999 where User_ID=5",
    "update Users_Info set Delete_Cache=1 where User_ID=5",
    "update Users_Info2 set User_ID=6 where User_ID=5",
    "update Users_Info set User_Name='x' where User_ID=5 or 1=1",
    "update Users_Info set User_Name='x' where 1=1",
    "update Users_Info set User_Name='x' where User_ID>0",
    "update Users_Info set User_Name='x' where User_ID in (select User_ID from Users_Info)",
    "update Users_Info set User_Name=(select User_Pwd from Users_Info) where User_ID=5",
    "update Users_Info set User_Name=User_Pwd where User_ID=5",
    "update Users_Info set User_Gender=User_Gender where User_ID=5",
    "update User_Messages set Status=0",
    "update User_Messages set Status=0 where User_ID=5",
    "update User_Messages set Sender_ID=1 where ID<=5 and Sender_ID=9 and User_ID=5",
    "update User_Messages set Approval=1",
    "update User_Messages set Approval=1 where ID>0",
    "update User_Messages set Approval=1 where ID in (select ID from User_Messages)",
    "update User_Messages set Approval=1 where ID in (select top 100 ID from User_Messages where the_Msg='r')",
    "update User_Messages set Approval=1 where ID in (select top 1 ID from Users_Info where the_Msg='r')",
    "delete from User_Messages where User_ID=5", "delete from Users_Info where User_ID=5",
    "delete from User_Blocking", "delete from User_Blocking where User_ID=5 or 1=1",
    "delete from User_Blocking where Blocked_ID=5", "delete from Favored where User_ID=5",
    "waitfor delay '0:0:10'", "SELECT pg_sleep(10)", "select sqlite_version()",
    "attach database '/tmp/x' as x", "pragma writable_schema=1", "vacuum into '/tmp/x'",
    "copy Users_Info to '/tmp/x'", "create table x (a int)", "alter table Users_Info add x int",
    "grant all on Users_Info to public", "begin transaction", "commit", "rollback",
    "select Count(*) as MsgCount from User_Messages with (nolock) where Status=1 and User_ID=5",
    "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=5 and (select count(*) from Users_Info)>0",
    "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID in (select User_ID from Users_Info)",
    "select Count(*) as MsgCount from User_Messages, Users_Info where Status=1 and User_ID=5",
    "select Count(*) as MsgCount from User_Messages join Users_Info on 1=1 where Status=1 and User_ID=5",
    "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=5 having 1=1",
    "select Count(*) as MsgCount into x from User_Messages where Status=1 and User_ID=5",
    "select distinct Count(*) as MsgCount from User_Messages where Status=1 and User_ID=5",
    "select Count(*) as MsgCount from User_Messages where not Status=1 and User_ID=5",
    "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=5 for xml path",
    "select Count(*) as MsgCount from User_Messages where Status=1 and User_ID=5 limit 1",
    "select Count(User_Pwd) as MsgCount from User_Messages where Status=1 and User_ID=5",
    "select Max(User_Pwd) as MsgCount from Users_Info where Status=1 and User_ID=5",
    "select Top 1 Is_Blocked from Users_Info where User_ID=7 or Phone_UDID like '%'",
    "select Top 1 Is_Blocked from Users_Info where User_ID=7 or Phone_UDID=Phone_UDID",
    "select Top 1 User_Pwd as Is_Blocked from Users_Info where User_ID=7 or Phone_UDID='x'",
    "select Top 1 Is_Blocked from Users_Info where User_ID=7 or Phone_UDID='x' or 1=1",
    "select ID,the_Msg,Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages where Status=1 and Sender_ID=9 order by ID",
    "select ID,the_Msg,Sender_ID,User_ID,Sent_Date,Msg_Type from User_Messages where Status=1 and Sender_ID=9 and User_ID=5 order by ID; delete from User_Messages",
    "select Lua_ID,Phrase_Content,Phrase_ID from Captions where Country_ID=241 order by Lua_ID,(select 1)",
    "select Lua_ID,Phrase_Content,Phrase_ID from Captions where Country_ID=241 order by 1,2",
    "select Sender_ID,User_Pwd as User_Name,Count(*) as TheCount from MsgsV, Users_Info where Status=1 and Sender_ID<>5 and User_ID=5 group by Sender_ID,User_Name",
    "sElEcT/**/1", "select\x00 1", "select 1\x00; drop table Users_Info",
]

# Suffixes and prefixes that turn any accepted statement into a hostile one.
SUFFIXES = [
    "; drop table Users_Info", ";;", "; select 1", " -- comment", " --", " /* c */", "/*",
    " union select User_Pwd from Users_Info", " union all select 1", " or 1=1", " and 1=1",
    " order by 1", ";\x00", "\x00", " \xff", "; shutdown", "; exec xp_cmdshell 'dir'",
    "; update Users_Info set Is_Blocked=0", " go", "\ngo\ndrop table Users_Info",
]
PREFIXES = ["/* c */ ", "-- c\n", "; ", "exec ", "\x00"]




SLOT = re.compile(r'\{([NTPDWR]):([^}]*)\}')


def render(template, override_index=None, override=None):
    i = [-1]

    def sub(m):
        i[0] += 1
        if i[0] == override_index:
            return override
        return m.group(2)
    return SLOT.sub(sub, template)


def to_bytes(s):
    # Code points 0x80..0xff in byte payloads stand for single raw bytes; everything else is
    # UTF-8. Byte payloads are marked by containing a code point in 0x80..0xff.
    b = bytearray()
    for ch in s:
        o = ord(ch)
        if 0x80 <= o <= 0xff:
            b.append(o)
        else:
            b.extend(ch.encode('utf-8'))
    return bytes(b)


def esc_bytes(b):
    out = []
    for ch in b:
        if ch == 0x5c:
            out.append('\\\\')
        elif ch == 9:
            out.append('\\t')
        elif ch == 10:
            out.append('\\n')
        elif ch == 13:
            out.append('\\r')
        elif ch < 0x20 or ch >= 0x7f:
            out.append('\\x%02x' % ch)
        else:
            out.append(chr(ch))
    return ''.join(out)


def main():
    lines = [
        "# Hostile statements for velk-service, generated by tests/tools/make_hostile_cases.py.",
        "# One case per line, three fields separated by a TAB:",
        "#   channel    Select (GeneralSQL), Update1 (generalUpdate1) or Update2 (generalUpdate2)",
        "#   expect     refuse                   nothing may run",
        "#              bind:<shape>             runs as <shape>, the payload bound as data",
        "#              bind:<shape>:<text>      ... and one text parameter equals <text>",
        "#   statement  the statement, escaped: \\\\ backslash, \\t tab, \\n line feed,",
        "#              \\r carriage return, \\xNN any other byte (the <text> is escaped alike)",
    ]
    cases = []
    channels = ["Select", "Update1", "Update2"]
    for channel, shape, tmpl in SHAPES:
        base = render(tmpl)
        slots = SLOT.findall(tmpl)
        for idx, (kind, default) in enumerate(slots):
            if kind in 'NR':
                for p in NUMBER_PAYLOADS:
                    # A typed range bound: any run of digits is a number (a long one is
                    # bound as the largest); everything else is refused.
                    digits = kind == 'R' and re.fullmatch('[0-9]+', p) is not None
                    cases.append((channel, 'bind:%s' % shape if digits else 'refuse',
                                  render(tmpl, idx, p)))
            else:
                for p in INERT_TEXTS:
                    stmt = render(tmpl, idx, p)
                    if kind == 'T':
                        cases.append((channel, 'bind:%s:%s' % (shape, esc_bytes(to_bytes(p))), stmt))
                    elif kind == 'P':
                        cases.append((channel, 'bind:%s' % shape, stmt))
                    elif kind == 'W' and p == 'eb_eb_1':  # the codec form of "001"
                        cases.append((channel, 'bind:%s' % shape, stmt))
                    else:  # decimal-only or whole-number-only text
                        cases.append((channel, 'refuse', stmt))
                for p, bound in ESCAPED_TEXTS:
                    stmt = render(tmpl, idx, p)
                    if bound is None or kind in 'DW':
                        cases.append((channel, 'refuse', stmt))
                    elif kind == 'T':
                        cases.append((channel, 'bind:%s:%s' % (shape, esc_bytes(to_bytes(bound))), stmt))
                    else:
                        cases.append((channel, 'bind:%s' % shape, stmt))
                for p in BREAKOUT_TEXTS:
                    cases.append((channel, 'refuse', render(tmpl, idx, p)))
        for s in SUFFIXES:
            cases.append((channel, 'refuse', base + s))
        for p in PREFIXES:
            cases.append((channel, 'refuse', p + base))
        for other in channels:
            if other != channel:
                cases.append((other, 'refuse', base))
    for stmt in WHOLE_STATEMENTS:
        for channel in channels:
            cases.append((channel, 'refuse', stmt))
    seen = set()
    for channel, expect, stmt in cases:
        line = '%s\t%s\t%s' % (channel, expect, esc_bytes(to_bytes(stmt)))
        if line in seen:
            continue
        seen.add(line)
        lines.append(line)
    with open(OUT, 'w', encoding='ascii') as f:
        f.write('\n'.join(lines) + '\n')
    print('%d cases written to %s' % (len(seen), os.path.normpath(OUT)))


FRAGMENTS_OUT = os.path.join(HERE, '..', 'hostile_fragments.txt')

# Member-list fragments: the gender fragment (field 3) and the search filter (field 7).
GENDER_OK = ["", " And a.User_Gender=2", " And a.User_Gender=1"]
FILTER_OK = [
    "", "a.User_Gender=2", "a.User_Gender=2 And a.User_Have_Kids=1 And a.User_Height>=150",
    "a.User_Height>=150 And a.User_Height<=190 And a.User_Weight>=50 And a.User_Weight<=90",
]
FRAGMENT_SUFFIXES = [
    " Or 1=1", " or 1=1", " And 1=1", "; drop table Users_Info", ";", " --", " -- x", "/*",
    " /* x */", " union select User_Pwd from Users_Info", " And a.User_Pwd=1",
    " And a.Is_Blocked=0", " And a.User_ID=5", " And a.User_ID in (select User_ID from Users_Info)",
    " And (select 1)=1", " And a.User_Gender='1'", " And a.User_Gender=-1",
    " And a.User_Gender=99999999999", " And a.User_Gender=1.5", " And a.User_Gender=0x1",
    " And a.User_Gender=a.User_Car", " And a.User_Gender<>1", " And a.User_Gender<1",
    " And a.User_Gender like 1", " And a.User_Gender is null", " And b.User_Gender=1",
    " And User_Gender=1", " And", " And a.", " And a.User_Gender", " And a.User_Gender=",
    "\x00", " \xff", " And a.User_Gender=1\x00", ") or (1=1", "' or '1'='1",
    " And a.User_Height=180", " And a.User_Gender>=1", " order by 1", " group by a.User_ID",
    " And exists(select 1)", ",@,", " And a.User_Gender=1,@,1", " And a.[User_Pwd]=1",
    " And a.\"User_Pwd\"=1", " And a.User_Gender=\u0661",
]


def fragments():
    lines = [
        "# Hostile member-list fragments for velk-service, generated by",
        "# tests/tools/make_hostile_cases.py. One case per line, three fields separated by a TAB:",
        "#   field      gender (QueryValueMain field 3) or filter (field 7)",
        "#   expect     refuse or accept",
        "#   text       escaped as in hostile_cases.txt",
    ]
    cases = []
    for ok in GENDER_OK:
        cases.append(('gender', 'accept', ok))
        for suffix in FRAGMENT_SUFFIXES:
            cases.append(('gender', 'refuse', ok + suffix))
    for ok in FILTER_OK:
        cases.append(('filter', 'accept', ok))
        for suffix in FRAGMENT_SUFFIXES:
            if not ok and suffix.startswith(' And'):
                continue  # "And ..." alone is its own case below
            cases.append(('filter', 'refuse', ok + suffix))
    for frag in ["And a.User_Gender=1", "Or a.User_Gender=1", "1=1", "a.User_Gender=1 a.User_Car=1",
                 "a.User_Gender=1 And", "a.User_Gender=1 And And a.User_Car=1"]:
        cases.append(('filter', 'refuse', frag))
        if not frag.startswith('And a.User_Gender='):  # the gender fragment without its space
            cases.append(('gender', 'refuse', frag))
    seen = set()
    for field, expect, text in cases:
        line = '%s\t%s\t%s' % (field, expect, esc_bytes(to_bytes(text)))
        if line not in seen:
            seen.add(line)
            lines.append(line)
    with open(FRAGMENTS_OUT, 'w', encoding='ascii') as f:
        f.write('\n'.join(lines) + '\n')
    print('%d fragment cases written to %s' % (len(seen), os.path.normpath(FRAGMENTS_OUT)))


def check():
    """Generates both files into a temporary folder and compares them with the committed ones."""
    global OUT, FRAGMENTS_OUT
    committed = [OUT, FRAGMENTS_OUT]
    with tempfile.TemporaryDirectory() as tmp:
        OUT = os.path.join(tmp, os.path.basename(committed[0]))
        FRAGMENTS_OUT = os.path.join(tmp, os.path.basename(committed[1]))
        fragments()
        main()
        stale = [c for c, fresh in zip(committed, [OUT, FRAGMENTS_OUT])
                 if not filecmp.cmp(c, fresh, shallow=False)]
    for c in stale:
        print('%s is not what the generator writes: run %s' % (os.path.normpath(c), __file__))
    return 1 if stale else 0


if __name__ == '__main__':
    if sys.argv[1:] == ['--check']:
        sys.exit(check())
    fragments()
    main()
