-- velk-service database schema.
--
-- One script for both stores: SQLite and PostgreSQL 15 run it unchanged, once, on an empty
-- database. Later versions only add tables, views and columns (ALTER TABLE ... ADD COLUMN);
-- nothing here is ever renamed or dropped.
--
-- Conventions
-- * Identifiers are written unquoted, so PostgreSQL folds them to lower case and every query
--   may spell them in any case. Queries alias their output columns with double-quoted exact
--   names (SELECT Count(*) AS "MsgCount") so that reply keys keep the case the app reads.
-- * Ids and every number or code are INTEGER (the app sends them as decimal digits; values
--   above 2147483647 are refused before they reach a query). New ids are taken inside the
--   INSERT as COALESCE(MAX(ID), 0) + 1; under PostgreSQL a concurrent insert may collide on
--   the primary key and is retried by the writer.
-- * Texts are TEXT NOT NULL DEFAULT ''. Member texts are kept in the app's codec form, exactly
--   as sent (letters, digits, underscores and the few plain characters the codec leaves).
-- * Instants the service computes with are INTEGER seconds since 1970-01-01 UTC
--   (Last_Login, Fav_Time, Block_Time, Report_Time). Dates the app only shows are TEXT
--   'YYYY-MM-DD HH:MM:SS' in the service's local time, i.e. UTC shifted by
--   Global_Variables.Hour_Difference hours (Sent_Date, Post_Date, Join_Date).
-- * Flags are INTEGER 0/1. Lookup codes are the 1-based position of the option in its group.
-- * Positions: User_GPS / User_GPS2 keep the latitude / longitude text as the app sent it;
--   User_Lat / User_Lon hold the same position as numbers (NULL while none is known) for
--   distance ordering.

-- Members, one row per registered device.
CREATE TABLE Users_Info (
  User_ID INTEGER NOT NULL PRIMARY KEY,
  Phone_UDID TEXT NOT NULL DEFAULT '',
  Phone_Model TEXT NOT NULL DEFAULT '',
  Phone_Platform TEXT NOT NULL DEFAULT '',
  User_Pwd TEXT NOT NULL DEFAULT '',
  User_Name TEXT NOT NULL DEFAULT '',
  User_Phone TEXT NOT NULL DEFAULT '',
  User_Email TEXT NOT NULL DEFAULT '',
  User_Notes TEXT NOT NULL DEFAULT '',
  User_GPS TEXT NOT NULL DEFAULT '',
  User_GPS2 TEXT NOT NULL DEFAULT '',
  User_Lat DOUBLE PRECISION,
  User_Lon DOUBLE PRECISION,
  User_Gender INTEGER NOT NULL DEFAULT 0,
  User_Religion INTEGER NOT NULL DEFAULT 0,
  User_Birth_Year INTEGER NOT NULL DEFAULT 0,
  User_Height INTEGER NOT NULL DEFAULT 0,
  User_Weight INTEGER NOT NULL DEFAULT 0,
  User_Body_Type INTEGER NOT NULL DEFAULT 0,
  User_Hair_Color INTEGER NOT NULL DEFAULT 0,
  User_Hair_Length INTEGER NOT NULL DEFAULT 0,
  User_Skin_Color INTEGER NOT NULL DEFAULT 0,
  User_Eye_Color INTEGER NOT NULL DEFAULT 0,
  User_Music INTEGER NOT NULL DEFAULT 0,
  User_Movies INTEGER NOT NULL DEFAULT 0,
  User_Books INTEGER NOT NULL DEFAULT 0,
  User_Income INTEGER NOT NULL DEFAULT 0,
  User_Marital_Status INTEGER NOT NULL DEFAULT 0,
  User_Smoking INTEGER NOT NULL DEFAULT 0,
  User_Education INTEGER NOT NULL DEFAULT 0,
  User_Other_Nat_Accepted INTEGER NOT NULL DEFAULT 0,
  User_Polygammy_Accepted INTEGER NOT NULL DEFAULT 0,
  User_Misyar_Accepted INTEGER NOT NULL DEFAULT 0,
  User_Allow_Messages INTEGER NOT NULL DEFAULT 1,
  User_Like_Pets INTEGER NOT NULL DEFAULT 0,
  User_Which_Pets TEXT NOT NULL DEFAULT '',
  User_Country INTEGER NOT NULL DEFAULT 0,
  User_Citizenship INTEGER NOT NULL DEFAULT 0,
  User_Other_Citizenships INTEGER NOT NULL DEFAULT 0,
  User_Fav_Color INTEGER NOT NULL DEFAULT 0,
  User_Own_Business INTEGER NOT NULL DEFAULT 0,
  User_Job TEXT NOT NULL DEFAULT '',
  User_Car INTEGER NOT NULL DEFAULT 0,
  User_House INTEGER NOT NULL DEFAULT 0,
  User_Have_Kids INTEGER NOT NULL DEFAULT 0,
  User_Want_Kids INTEGER NOT NULL DEFAULT 0,
  User_Food_Type TEXT NOT NULL DEFAULT '',
  User_Walking INTEGER NOT NULL DEFAULT 0,
  User_Sports TEXT NOT NULL DEFAULT '',
  User_Video_Games TEXT NOT NULL DEFAULT '',
  User_Hijab INTEGER NOT NULL DEFAULT 0,
  User_Wants_Hijab INTEGER NOT NULL DEFAULT 0,
  User_Hairy INTEGER NOT NULL DEFAULT 0,
  User_Lower_Upper_Body TEXT NOT NULL DEFAULT '',
  User_Belly INTEGER NOT NULL DEFAULT 0,
  User_Travel INTEGER NOT NULL DEFAULT 0,
  User_Tidy INTEGER NOT NULL DEFAULT 0,
  User_Mota7arrer INTEGER NOT NULL DEFAULT 0,
  User_News INTEGER NOT NULL DEFAULT 0,
  User_Diseases TEXT NOT NULL DEFAULT '',
  User_Clothing TEXT NOT NULL DEFAULT '',
  User_Hamooleh TEXT NOT NULL DEFAULT '',
  User_Mathhab TEXT NOT NULL DEFAULT '',
  User_Tattoo INTEGER NOT NULL DEFAULT 0,
  -- Counters: profile views, favourite adds, reports and blocks received.
  User_Viewed INTEGER NOT NULL DEFAULT 0,
  User_Liked INTEGER NOT NULL DEFAULT 0,
  User_Reported INTEGER NOT NULL DEFAULT 0,
  User_Blocked INTEGER NOT NULL DEFAULT 0,
  User_VIP INTEGER NOT NULL DEFAULT 0,
  -- Account settings.
  Opp_Gender_Search INTEGER NOT NULL DEFAULT 0,
  Opp_Gender_Allow INTEGER NOT NULL DEFAULT 1,
  Enable_Not INTEGER NOT NULL DEFAULT 1,
  Not_Lang INTEGER NOT NULL DEFAULT 0,
  Same_Country_Only INTEGER NOT NULL DEFAULT 0,
  Same_Nat_Only INTEGER NOT NULL DEFAULT 0,
  Account_Deleted INTEGER NOT NULL DEFAULT 0,
  -- Set by an operator: the next sign-in asks the app to clear its caches, once.
  Delete_Cache INTEGER NOT NULL DEFAULT 0,
  -- Set by an operator: the member is shut out at sign-in.
  Is_Blocked INTEGER NOT NULL DEFAULT 0,
  -- Push-notification id of the member's device.
  Not_ID TEXT NOT NULL DEFAULT '',
  -- 1 while the app is in front (set at sign-in, cleared when it is suspended).
  Status INTEGER NOT NULL DEFAULT 0,
  Last_Login INTEGER NOT NULL DEFAULT 0,
  Join_Date TEXT NOT NULL DEFAULT ''
);
CREATE INDEX Users_Info_UDID ON Users_Info (Phone_UDID);
CREATE INDEX Users_Info_Gender ON Users_Info (User_Gender, Account_Deleted);

-- Partner preferences, one row per member (same codes as Users_Info).
CREATE TABLE Users_Info2 (
  User_ID INTEGER NOT NULL PRIMARY KEY,
  User_Gender INTEGER NOT NULL DEFAULT 0,
  User_Marital_Status INTEGER NOT NULL DEFAULT 0,
  User_Have_Kids INTEGER NOT NULL DEFAULT 0,
  User_Want_Kids INTEGER NOT NULL DEFAULT 0,
  User_Income INTEGER NOT NULL DEFAULT 0,
  User_Own_Business INTEGER NOT NULL DEFAULT 0,
  User_Car INTEGER NOT NULL DEFAULT 0,
  User_House INTEGER NOT NULL DEFAULT 0,
  User_Education INTEGER NOT NULL DEFAULT 0,
  User_Smoking INTEGER NOT NULL DEFAULT 0,
  User_Religion INTEGER NOT NULL DEFAULT 0,
  User_Hijab INTEGER NOT NULL DEFAULT 0,
  User_Belly INTEGER NOT NULL DEFAULT 0,
  User_Tattoo INTEGER NOT NULL DEFAULT 0,
  User_Skin_Color INTEGER NOT NULL DEFAULT 0,
  User_Other_Nat_Accepted INTEGER NOT NULL DEFAULT 0,
  User_Polygammy_Accepted INTEGER NOT NULL DEFAULT 0,
  User_Misyar_Accepted INTEGER NOT NULL DEFAULT 0,
  User_Mota7arrer INTEGER NOT NULL DEFAULT 0,
  User_Tidy INTEGER NOT NULL DEFAULT 0,
  User_Like_Pets INTEGER NOT NULL DEFAULT 0,
  User_Height1 INTEGER NOT NULL DEFAULT 0,
  User_Height2 INTEGER NOT NULL DEFAULT 0,
  User_Weight1 INTEGER NOT NULL DEFAULT 0,
  User_Weight2 INTEGER NOT NULL DEFAULT 0
);

-- Messages. Status is 1 while unread, 0 once the recipient's app has fetched it.
-- Msg_Type: 1 text, 2 photo, 3 raised voice note, 4 emote, 5 voice note, 6 video-room
-- invitation (the_Msg holds the room name; Approval becomes 1 when it is accepted).
CREATE TABLE User_Messages (
  ID INTEGER NOT NULL PRIMARY KEY,
  the_Msg TEXT NOT NULL DEFAULT '',
  Sender_ID INTEGER NOT NULL,
  User_ID INTEGER NOT NULL,
  Sent_Date TEXT NOT NULL DEFAULT '',
  Msg_Type INTEGER NOT NULL DEFAULT 1,
  Status INTEGER NOT NULL DEFAULT 1,
  Approval INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX User_Messages_Inbox ON User_Messages (User_ID, Status, Sender_ID);
CREATE INDEX User_Messages_Text ON User_Messages (the_Msg);

-- Messages with the sender's name.
CREATE VIEW MsgsV AS
  SELECT m.ID AS ID, m.the_Msg AS the_Msg, m.Sender_ID AS Sender_ID, m.User_ID AS User_ID,
         m.Sent_Date AS Sent_Date, m.Msg_Type AS Msg_Type, m.Status AS Status,
         m.Approval AS Approval, COALESCE(u.User_Name, '') AS User_Name
  FROM User_Messages m LEFT JOIN Users_Info u ON u.User_ID = m.Sender_ID;

-- Favourites: User_ID keeps Favored_ID among the favourites.
CREATE TABLE Favored (
  User_ID INTEGER NOT NULL,
  Favored_ID INTEGER NOT NULL,
  Fav_Time INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (User_ID, Favored_ID)
);
CREATE INDEX Favored_Member ON Favored (Favored_ID);

-- Blocks: User_ID has blocked Blocked_ID.
CREATE TABLE User_Blocking (
  User_ID INTEGER NOT NULL,
  Blocked_ID INTEGER NOT NULL,
  Block_Time INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (User_ID, Blocked_ID)
);
CREATE INDEX User_Blocking_Blocked ON User_Blocking (Blocked_ID);

-- Spam reports, one row per report (the protocol names only the reported member).
CREATE TABLE User_Reports (
  ID INTEGER NOT NULL PRIMARY KEY,
  Reported_ID INTEGER NOT NULL,
  Report_Time INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX User_Reports_Member ON User_Reports (Reported_ID);

-- Countries and languages. Rows with Country_ID 241 and above are languages only; the
-- language screen lists the rows with ShowMe = 1. Country_ID doubles as the language id of
-- Captions, the lookup tables and Announcements.
CREATE TABLE Countries (
  Country_ID INTEGER NOT NULL PRIMARY KEY,
  Country_NameA TEXT NOT NULL DEFAULT '',
  Country_NameE TEXT NOT NULL DEFAULT '',
  Country_Symbol TEXT NOT NULL DEFAULT '',
  RightToLeft INTEGER NOT NULL DEFAULT 0,
  ShowMe INTEGER NOT NULL DEFAULT 0,
  Order_By INTEGER NOT NULL DEFAULT 0
);

-- Captions: phrase Phrase_ID of screen Lua_ID in language Country_ID, in codec form.
CREATE TABLE Captions (
  Country_ID INTEGER NOT NULL,
  Lua_ID INTEGER NOT NULL,
  Phrase_ID INTEGER NOT NULL,
  Phrase_Content TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (Country_ID, Lua_ID, Phrase_ID)
);

-- The one row of service-wide settings.
CREATE TABLE Global_Variables (
  ID INTEGER NOT NULL PRIMARY KEY,
  Hour_Difference INTEGER NOT NULL DEFAULT 0,
  contactUS_W TEXT NOT NULL DEFAULT '',
  contactUS_Ph TEXT NOT NULL DEFAULT '',
  contactUs_E TEXT NOT NULL DEFAULT '',
  Andriod_V INTEGER NOT NULL DEFAULT 0,
  Apple_V INTEGER NOT NULL DEFAULT 0,
  admin_Google_ID TEXT NOT NULL DEFAULT '',
  Is_System_Active INTEGER NOT NULL DEFAULT 1,
  Admin_Message TEXT NOT NULL DEFAULT '',
  user_Count INTEGER NOT NULL DEFAULT 0
);

-- Announcements. Ann_Type: 1 text (URL an optional link), 2 image, 3 sound, 4 sound played
-- raised (URL the file name under /anns on media host A). Title, Ann_Content and URL are
-- in codec form; Status is 1 while active; Country_ID is the language.
CREATE TABLE Announcements (
  ID INTEGER NOT NULL PRIMARY KEY,
  Title TEXT NOT NULL DEFAULT '',
  Post_Date TEXT NOT NULL DEFAULT '',
  Status INTEGER NOT NULL DEFAULT 1,
  URL TEXT NOT NULL DEFAULT '',
  Ann_Content TEXT NOT NULL DEFAULT '',
  Ann_Type INTEGER NOT NULL DEFAULT 1,
  Country_ID INTEGER NOT NULL DEFAULT 0
);
CREATE VIEW AnnV AS
  SELECT ID, Title, Post_Date, Status, URL, Ann_Content, Ann_Type, Country_ID
  FROM Announcements;

-- Lookup values: one table per choice-valued attribute, named after its column with an "s"
-- appended. Val_ID is the option's 1-based position in its group, Loockup_Val its text in
-- language Country_ID (codec form).
CREATE TABLE User_Genders (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Marital_Statuss (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Incomes (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Educations (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Smokings (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Religions (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Body_Types (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Hijabs (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Bellys (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Hair_Colors (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Hair_Lengths (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Skin_Colors (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Eye_Colors (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Mota7arrers (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Tidys (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
CREATE TABLE User_Fav_Colors (Country_ID INTEGER NOT NULL, Val_ID INTEGER NOT NULL,
  Loockup_Val TEXT NOT NULL DEFAULT '', PRIMARY KEY (Country_ID, Val_ID));
