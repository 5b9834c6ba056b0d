-- The rights of a course's roles, brought up to date at every run of the setup tool as the server's
-- administrator (PostgresStore::createRoles). {schema}, {database}, {every} (the course's tables) and the
-- role names stand for quoted identifiers; {digits} for the number of hex digits of a teacher's role
-- name, which the own-row policy computes as PostgresStore::teacherRole does.
ALTER ROLE {accounts} NOLOGIN CREATEROLE;
ALTER ROLE {marks} NOLOGIN NOCREATEROLE;
REVOKE ALL ON DATABASE {database} FROM PUBLIC;
GRANT CONNECT, TEMPORARY ON DATABASE {database} TO {lab}, {teachers};
GRANT USAGE ON SCHEMA {schema} TO {lab}, {teachers}, {marks};
REVOKE ALL ON {every} FROM PUBLIC, {lab}, {teachers}, {admins}, {marks}, {accounts};
GRANT SELECT ON {schema}.lection, {schema}.test, {schema}.skins, {schema}.present, {schema}.vremen TO {lab};
GRANT SELECT (id) ON {schema}.users TO {lab};
GRANT SELECT, INSERT, UPDATE, DELETE ON {schema}.lection, {schema}.test, {schema}.skins, {schema}.present,
    {schema}.vremen TO {teachers};
GRANT SELECT, UPDATE (pass) ON {schema}.users TO {teachers};
GRANT INSERT, UPDATE, DELETE ON {schema}.users TO {admins};
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA {schema} TO {teachers};

ALTER TABLE {schema}.users ENABLE ROW LEVEL SECURITY;
DROP POLICY IF EXISTS larventa_read ON {schema}.users;
CREATE POLICY larventa_read ON {schema}.users FOR SELECT TO {lab}, {teachers} USING (true);
DROP POLICY IF EXISTS larventa_administrators ON {schema}.users;
CREATE POLICY larventa_administrators ON {schema}.users TO {admins} USING (true) WITH CHECK (true);
DROP POLICY IF EXISTS larventa_own_password ON {schema}.users;
CREATE POLICY larventa_own_password ON {schema}.users FOR UPDATE TO {teachers}
    USING ((current_database() || '/' || left(encode(sha256(convert_to(current_database() || '/' || "user",
        'UTF8')), 'hex'), {digits}))::name = session_user)
    WITH CHECK ((current_database() || '/' || left(encode(sha256(convert_to(current_database() || '/' ||
        "user", 'UTF8')), 'hex'), {digits}))::name = session_user);

UPDATE {schema}.skins SET metka = '' WHERE metka NOT IN ('', '1');
ALTER TABLE {schema}.skins DROP CONSTRAINT IF EXISTS larventa_skin_mark;
ALTER TABLE {schema}.skins ADD CONSTRAINT larventa_skin_mark CHECK (metka IN ('', '1'));
GRANT SELECT (id, metka), UPDATE (metka) ON {schema}.skins TO {marks};

-- The mark is '' or '1'; setting it on a skin takes it from every other, and a skin that is not there
-- takes nothing. Returns the skin's id when the skin is there.
CREATE OR REPLACE FUNCTION {schema}.larventa_mark_skin(mark text, skin bigint) RETURNS SETOF bigint
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF mark = '1' THEN
        RETURN QUERY WITH moved AS (
            UPDATE {schema}.skins SET metka = CASE WHEN id = skin THEN '1' ELSE '' END
            WHERE (id = skin OR metka = '1') AND EXISTS (SELECT FROM {schema}.skins WHERE id = skin)
            RETURNING id)
        SELECT moved.id FROM moved WHERE moved.id = skin;
    ELSIF coalesce(mark, '') = '' THEN
        RETURN QUERY WITH cleared AS (UPDATE {schema}.skins SET metka = '' WHERE id = skin RETURNING id)
        SELECT cleared.id FROM cleared;
    ELSE
        RAISE EXCEPTION USING ERRCODE = 'check_violation', MESSAGE = 'a skin''s mark is empty or 1';
    END IF;
END $$;
ALTER FUNCTION {schema}.larventa_mark_skin(text, bigint) OWNER TO {marks};
REVOKE ALL ON FUNCTION {schema}.larventa_mark_skin(text, bigint) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION {schema}.larventa_mark_skin(text, bigint) TO {lab}, {teachers};

-- Makes a teacher's role or gives it a new password, and its level. An administrator of the course
-- (a member of <db>_admins, or the server's superuser) does so for anyone; another teacher only gives
-- their own role a new password.
CREATE OR REPLACE FUNCTION {schema}.larventa_set_account(teacher text, verifier text, administrator boolean)
    RETURNS void LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    course text := current_database();
    teachers text := course || '_teachers';
    admins text := course || '_admins';
    by_administrator boolean := pg_has_role(session_user, admins, 'MEMBER');
    found oid;
BEGIN
    IF teacher IS NULL OR NOT starts_with(teacher, course || '/')
            OR substr(teacher, char_length(course) + 2) !~ '^[0-9a-f]{{digits}}$' THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = format('%s is not the name of a teacher''s role of %s', teacher, course);
    END IF;
    IF verifier IS NULL
            OR verifier !~ '^SCRAM-SHA-256\$[0-9]+:[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+:[A-Za-z0-9+/=]+$' THEN
        RAISE EXCEPTION USING ERRCODE = 'invalid_password',
            MESSAGE = 'a teacher''s password comes as its SCRAM-SHA-256 verifier';
    END IF;
    IF NOT by_administrator AND (teacher <> session_user OR administrator) THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = 'only an administrator of the course changes levels and the accounts of others';
    END IF;
    SELECT oid INTO found FROM pg_roles WHERE rolname = teacher;
    IF found IS NULL THEN
        EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', teacher, verifier, teachers);
    ELSIF NOT EXISTS (SELECT FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                      WHERE g.rolname = teachers AND m.member = found)
            OR EXISTS (SELECT FROM pg_roles WHERE oid = found AND (rolsuper OR rolreplication OR rolbypassrls)) THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = format('%s is not a teacher''s role of %s', teacher, course);
    ELSE
        EXECUTE format('ALTER ROLE %I LOGIN NOCREATEROLE NOCREATEDB PASSWORD %L', teacher, verifier);
    END IF;
    IF by_administrator THEN
        IF administrator THEN
            EXECUTE format('GRANT %I TO %I', admins, teacher);
        ELSE
            EXECUTE format('REVOKE %I FROM %I', admins, teacher);
        END IF;
    END IF;
END $$;
ALTER FUNCTION {schema}.larventa_set_account(text, text, boolean) OWNER TO {accounts};
REVOKE ALL ON FUNCTION {schema}.larventa_set_account(text, text, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION {schema}.larventa_set_account(text, text, boolean) TO {teachers};

-- Drops a teacher's role of the course; for its administrators only. A role that is not there is
-- nothing to drop.
CREATE OR REPLACE FUNCTION {schema}.larventa_drop_account(teacher text) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    course text := current_database();
    found oid;
BEGIN
    IF NOT pg_has_role(session_user, course || '_admins', 'MEMBER') THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = 'only an administrator of the course drops accounts';
    END IF;
    IF teacher IS NULL OR NOT starts_with(teacher, course || '/')
            OR substr(teacher, char_length(course) + 2) !~ '^[0-9a-f]{{digits}}$' THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = format('%s is not the name of a teacher''s role of %s', teacher, course);
    END IF;
    SELECT oid INTO found FROM pg_roles WHERE rolname = teacher;
    IF found IS NULL THEN
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid
                   WHERE g.rolname = course || '_teachers' AND m.member = found)
            OR EXISTS (SELECT FROM pg_roles WHERE oid = found AND (rolsuper OR rolreplication OR rolbypassrls)) THEN
        RAISE EXCEPTION USING ERRCODE = 'insufficient_privilege',
            MESSAGE = format('%s is not a teacher''s role of %s', teacher, course);
    END IF;
    EXECUTE format('DROP ROLE %I', teacher);
END $$;
ALTER FUNCTION {schema}.larventa_drop_account(text) OWNER TO {accounts};
REVOKE ALL ON FUNCTION {schema}.larventa_drop_account(text) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION {schema}.larventa_drop_account(text) TO {teachers};
