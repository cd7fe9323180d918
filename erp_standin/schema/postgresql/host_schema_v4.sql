-- Host ERP schema on PostgreSQL, version 4: the server's meaning of the operators and built-ins
-- whose PostgreSQL namesakes mean something else, as functions the translator writes in their
-- place. They are overloaded by operand type, so the engine picks the right one when it plans the
-- statement; plain SQL ones are inlined (a column compared with a converted literal keeps its
-- index). Dates are TIMESTAMP(0); the session's date format, for dates written as text and text
-- read as dates, is DD/MM/YYYY.

-- A value as the server writes it as text: numbers without needless digits (.5, not 0.5), dates
-- as DD/MM/YYYY.
CREATE FUNCTION norva.ora_text(v TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE AS $$
    SELECT v
$$;
CREATE FUNCTION norva.ora_text(v NUMERIC) RETURNS TEXT LANGUAGE sql IMMUTABLE AS $$
    SELECT regexp_replace(CAST(trim_scale(v) AS TEXT), '^(-?)0\.', '\1.')
$$;
CREATE FUNCTION norva.ora_text(v TIMESTAMP) RETURNS TEXT LANGUAGE sql STABLE AS $$
    SELECT to_char(v, 'DD/MM/YYYY')
$$;
CREATE FUNCTION norva.ora_text(v DATE) RETURNS TEXT LANGUAGE sql STABLE AS $$
    SELECT to_char(v, 'DD/MM/YYYY')
$$;
CREATE FUNCTION norva.ora_text(v TIMESTAMPTZ) RETURNS TEXT LANGUAGE sql STABLE AS $$
    SELECT to_char(v, 'DD/MM/YYYY')
$$;

-- a || b: NULL counts as empty text; an empty result is NULL.
CREATE FUNCTION norva.ora_concat(a TEXT, b TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE AS $$
    SELECT NULLIF(COALESCE(a, '') || COALESCE(b, ''), '')
$$;

-- a / b: exact division, whole results without decimals.
CREATE FUNCTION norva.ora_div(a NUMERIC, b NUMERIC) RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
    SELECT trim_scale(a / b)
$$;

-- a + b and a - b: numbers (text read as a number), a date and a number of days (fractions are
-- hours, minutes and seconds, to the second), two dates (minus): the days between them.
CREATE FUNCTION norva.ora_add(a NUMERIC, b NUMERIC) RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
    SELECT a + b
$$;
-- Whole numbers stay INTEGER (a recursive query's counter keeps its type); out of range is an
-- error, never a wrong number.
CREATE FUNCTION norva.ora_add(a INTEGER, b INTEGER) RETURNS INTEGER LANGUAGE sql IMMUTABLE AS $$
    SELECT a + b
$$;
CREATE FUNCTION norva.ora_add(a TEXT, b NUMERIC) RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(a AS NUMERIC) + b
$$;
CREATE FUNCTION norva.ora_add(a NUMERIC, b TEXT) RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
    SELECT a + CAST(b AS NUMERIC)
$$;
CREATE FUNCTION norva.ora_add(a TIMESTAMP, b NUMERIC) RETURNS TIMESTAMP LANGUAGE sql IMMUTABLE
AS $$
    SELECT CAST(a + b * INTERVAL '1 day' AS TIMESTAMP(0))
$$;
CREATE FUNCTION norva.ora_add(a NUMERIC, b TIMESTAMP) RETURNS TIMESTAMP LANGUAGE sql IMMUTABLE
AS $$
    SELECT CAST(b + a * INTERVAL '1 day' AS TIMESTAMP(0))
$$;
CREATE FUNCTION norva.ora_sub(a NUMERIC, b NUMERIC) RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
    SELECT a - b
$$;
CREATE FUNCTION norva.ora_sub(a INTEGER, b INTEGER) RETURNS INTEGER LANGUAGE sql IMMUTABLE AS $$
    SELECT a - b
$$;
CREATE FUNCTION norva.ora_sub(a TEXT, b NUMERIC) RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(a AS NUMERIC) - b
$$;
CREATE FUNCTION norva.ora_sub(a NUMERIC, b TEXT) RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
    SELECT a - CAST(b AS NUMERIC)
$$;
CREATE FUNCTION norva.ora_sub(a TIMESTAMP, b NUMERIC) RETURNS TIMESTAMP LANGUAGE sql IMMUTABLE
AS $$
    SELECT CAST(a - b * INTERVAL '1 day' AS TIMESTAMP(0))
$$;
CREATE FUNCTION norva.ora_sub(a TIMESTAMP, b TIMESTAMP) RETURNS NUMERIC LANGUAGE sql IMMUTABLE
AS $$
    SELECT trim_scale(EXTRACT(EPOCH FROM a - b) / 86400)
$$;

-- A literal written as a date, compared with a column: a date when the column holds dates (read
-- with the session's date format), otherwise what it is.
CREATE FUNCTION norva.ora_as(col TEXT, lit TEXT) RETURNS TEXT LANGUAGE sql IMMUTABLE AS $$
    SELECT lit
$$;
CREATE FUNCTION norva.ora_as(col NUMERIC, lit TEXT) RETURNS NUMERIC LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(lit AS NUMERIC)
$$;
CREATE FUNCTION norva.ora_as(col TIMESTAMP, lit TEXT) RETURNS TIMESTAMP LANGUAGE sql IMMUTABLE
AS $$
    SELECT norva.ora_to_date(lit, 'DD/MM/YYYY HH24:MI:SS')
$$;

-- UPPER, LOWER and LENGTH of numbers and dates work on their text; LENGTH of nothing is NULL.
CREATE FUNCTION norva.ora_upper(v anycompatible) RETURNS TEXT LANGUAGE sql STABLE AS $$
    SELECT upper(norva.ora_text(v))
$$;
CREATE FUNCTION norva.ora_lower(v anycompatible) RETURNS TEXT LANGUAGE sql STABLE AS $$
    SELECT lower(norva.ora_text(v))
$$;
CREATE FUNCTION norva.ora_length(v anycompatible) RETURNS NUMERIC LANGUAGE sql STABLE AS $$
    SELECT NULLIF(char_length(norva.ora_text(v)), 0)
$$;

-- INSTR(text, part [, position [, occurrence]]): 1-based; a negative position searches backwards
-- from that many characters before the end; 0 when not found.
CREATE FUNCTION norva.ora_instr(s TEXT, part TEXT, pos NUMERIC DEFAULT 1, occ NUMERIC DEFAULT 1)
RETURNS NUMERIC LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    p INTEGER;
    n INTEGER;
    found INTEGER := 0;
    len INTEGER;
    plen INTEGER;
    i INTEGER;
BEGIN
    IF s IS NULL OR part IS NULL OR pos IS NULL OR occ IS NULL OR s = '' OR part = '' THEN
        RETURN NULL;
    END IF;
    p := trunc(pos);
    n := trunc(occ);
    IF p = 0 OR n < 1 THEN
        RAISE EXCEPTION 'ORA-01428: argumento fora do intervalo';
    END IF;
    len := char_length(s);
    plen := char_length(part);
    IF p > 0 THEN
        i := p;
        WHILE i <= len - plen + 1 LOOP
            IF substr(s, i, plen) = part THEN
                found := found + 1;
                IF found = n THEN RETURN i; END IF;
            END IF;
            i := i + 1;
        END LOOP;
    ELSE
        i := LEAST(len + p + 1, len - plen + 1);
        WHILE i >= 1 LOOP
            IF substr(s, i, plen) = part THEN
                found := found + 1;
                IF found = n THEN RETURN i; END IF;
            END IF;
            i := i - 1;
        END LOOP;
    END IF;
    RETURN 0;
END $$;

-- ROUND and TRUNC of a number to some decimals (half away from zero), or of a date to its day
-- (ROUND: from noon on, the next day).
CREATE FUNCTION norva.ora_round(v NUMERIC, places NUMERIC DEFAULT 0) RETURNS NUMERIC
LANGUAGE sql IMMUTABLE AS $$
    SELECT trim_scale(round(v, CAST(trunc(places) AS INTEGER)))
$$;
CREATE FUNCTION norva.ora_round(v TIMESTAMP) RETURNS TIMESTAMP LANGUAGE sql IMMUTABLE AS $$
    SELECT date_trunc('day', v + INTERVAL '12 hours')
$$;
CREATE FUNCTION norva.ora_trunc(v NUMERIC, places NUMERIC DEFAULT 0) RETURNS NUMERIC
LANGUAGE sql IMMUTABLE AS $$
    SELECT trim_scale(trunc(v, CAST(trunc(places) AS INTEGER)))
$$;
CREATE FUNCTION norva.ora_trunc(v TIMESTAMP) RETURNS TIMESTAMP LANGUAGE sql IMMUTABLE AS $$
    SELECT date_trunc('day', v)
$$;
